// Paging of Webkurier's frame pages. The start page shows the room names
// (left_frame<p>.html, title p) beside a table page (inner_frame<p>_<w>.html,
// title p, hidden field "woche" w). The buttons of the pages send their wish
// to the start page, which loads the matching pages into its frames; messages
// work whether the pages come from a web server or from local files.
(function () {
  "use strict";
  if (window.top !== window) {
    return;
  }
  var zimmerseite = 0;
  var wochenseite = 0;
  function rahmen(name) {
    return document.getElementById(name);
  }
  function laden() {
    rahmen("leftFrame").src = "left_frame" + zimmerseite + ".html";
    rahmen("mainFrame").src = "inner_frame" + zimmerseite + "_" + wochenseite + ".html";
  }
  window.addEventListener("message", function (e) {
    var d = e.data;
    if (!d || typeof d !== "object" || d.webkurier !== 1) {
      return;
    }
    if (typeof d.wochenseite === "number" && d.wochenseite >= 0) {
      wochenseite = Math.floor(d.wochenseite);
    }
    if (typeof d.zimmerseite === "number" && d.zimmerseite >= 0) {
      zimmerseite = Math.floor(d.zimmerseite);
    }
    if (d.zimmer === 1 || d.zimmer === -1) {
      zimmerseite = Math.max(0, zimmerseite + d.zimmer);
      laden();
    }
    if (d.woche === 1 || d.woche === -1) {
      wochenseite = Math.max(0, wochenseite + d.woche);
      laden();
    }
  });
})();

// The room page of a left frame is its title.
function webkurierZimmerseite() {
  var p = parseInt(document.title, 10);
  return isNaN(p) ? 0 : p;
}

function webkurierSenden(nachricht) {
  nachricht.webkurier = 1;
  if (window.parent && window.parent !== window) {
    window.parent.postMessage(nachricht, "*");
  }
}

// 10 rooms back.
function minus() {
  webkurierSenden({ zimmerseite: webkurierZimmerseite(), zimmer: -1 });
}

// 10 rooms on.
function plus() {
  webkurierSenden({ zimmerseite: webkurierZimmerseite(), zimmer: 1 });
}
