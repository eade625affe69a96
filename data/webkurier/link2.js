// Paging of Webkurier's table pages (inner_frame<p>_<w>.html): the title is
// the room page p, the hidden field "woche" the week page w. The buttons send
// their wish to the start page (see link.js), which loads the pages.
function webkurierSeiten() {
  var p = parseInt(document.title, 10);
  var feld = document.getElementsByName("woche")[0];
  var w = feld ? parseInt(feld.value, 10) : 0;
  return { zimmerseite: isNaN(p) ? 0 : p, wochenseite: isNaN(w) ? 0 : w };
}

function webkurierWoche(richtung) {
  var s = webkurierSeiten();
  s.woche = richtung;
  s.webkurier = 1;
  if (window.parent && window.parent !== window) {
    window.parent.postMessage(s, "*");
  }
}

// 5 weeks back.
function linkser() {
  webkurierWoche(-1);
}

// 5 weeks on.
function rechts() {
  webkurierWoche(1);
}

// The start page learns which pages are shown.
window.addEventListener("load", function () {
  var s = webkurierSeiten();
  s.webkurier = 1;
  if (window.parent && window.parent !== window) {
    window.parent.postMessage(s, "*");
  }
});
