// Building the reservation editor's window: its widgets group by group at their design places, and its menus.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/Adressblock.h"
#include "reservation/Schluesselmodell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// The controls of the design: each named as the handlers name it, placed in
// twips of the design (the size switch moves frZusatz and the warning
// frame); typing or ticking marks the reservation as changed.
struct frmReservierung::Bau {
    // The form the builder works for. Inside the const helpers it still refers to a form that can
    // be changed, and as the receiver of their connections it outlasts the local Bau object, which
    // lives just as long as Aufbauen runs.
    frmReservierung& f;

    // The names come in as UTF-8 because several hold umlauts or ß, where the C++ member is
    // spelled without them: the member fldStrasse has the object name "fldStraße". A search by
    // object name has to use the second spelling.
    static void name(QObject* o, const char* n) { o->setObjectName(QString::fromUtf8(n)); }
    QLabel* label(QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h = 255) const
    {
        auto* x = new QLabel(text, eltern);
        name(x, n);
        // Wrapping depends on the height: a label at the default 255 stays on a single line, while
        // one of 480, such as lbBemerkAdr, may break into two.
        x->setWordWrap(h > 255);
        Platz(x, l, t, b, h);
        return x;
    }
    // Makes a one-line field that reports its changes to Geaendert. Callers that want other
    // handling take this connection away again, as the address block, the contact fields and
    // FensterhandlerVerbinden do, so a change of signal or slot here must be repeated in their
    // disconnect calls.
    QLineEdit* feld(QWidget* eltern, const char* n, int l, int t, int b, int h = 315) const
    {
        auto* x = new QLineEdit(eltern);
        name(x, n);
        Platz(x, l, t, b, h);
        // textChanged also fires when code calls setText with a different text, not just on
        // typing, so filling such a field from a record calls Geaendert too.
        connect(x, &QLineEdit::textChanged, &f, &frmReservierung::Geaendert);
        return x;
    }
    // Connects nothing, unlike feld. The caller picks the signal that suits the box:
    // currentTextChanged for fldZimmer, activated for cboArt, editTextChanged for cboTarif.
    QComboBox* combo(QWidget* eltern, const char* n, bool editierbar, int l, int t, int b) const
    {
        auto* x = new QComboBox(eltern);
        name(x, n);
        x->setEditable(editierbar);
        // With this policy the size hint follows the minimum length of 4 characters set next and
        // not the longest entry, so a list with long entries does not ask for a wider box.
        x->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        x->setMinimumContentsLength(4);
        Platz(x, l, t, b, 315);
        return x;
    }
    // The address choosers read a window of the address list as needed.
    Adressauswahl* adresscombo(QWidget* eltern, const char* n, int l, int t, int b) const
    {
        // The chooser gets the same size policy and minimum length as the boxes made by combo. It
        // connects nothing either; ZusatzAufbauen adds the change signal for the billing address
        // itself.
        auto* x = new Adressauswahl(Adresstext::NameAnschrift, eltern);
        name(x, n);
        x->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        x->setMinimumContentsLength(4);
        Platz(x, l, t, b, 315);
        return x;
    }
    QPushButton* knopf(QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h = 375) const
    {
        auto* x = new QPushButton(text, eltern);
        name(x, n);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an input
        // field could then press one of them. Turning it off keeps Enter from setting off a
        // command by accident.
        x->setAutoDefault(false);
        Platz(x, l, t, b, h);
        return x;
    }
    QCheckBox* kasten(QWidget* eltern, const char* n, const QString& text, int l, int t, int b) const
    {
        auto* x = new QCheckBox(text, eltern);
        name(x, n);
        Platz(x, l, t, b, 255);
        // clicked comes from the user's click or key press and not from setChecked, so ticking a
        // box from code does not mark the reservation. This differs from the text fields made by
        // feld, which report changes from code as well.
        connect(x, &QCheckBox::clicked, &f, &frmReservierung::Geaendert);
        return x;
    }
    // Widgets that get the returned box as parent are positioned from the box's own corner, and
    // they move, hide and show together with it.
    QGroupBox* rahmen(QWidget* eltern, const char* n, const QString& text, int l, int t, int b, int h) const
    {
        auto* x = new QGroupBox(text, eltern);
        name(x, n);
        Platz(x, l, t, b, h);
        return x;
    }
    // Makes a text box used as storage, not for input. It is hidden explicitly, so showing the
    // form's area does not show it, and it needs no place. No signal is connected, so writing to
    // it does not call Geaendert. flaeche must exist before the first call.
    QLineEdit* versteckt(const char* n) const
    {
        auto* x = new QLineEdit(f.flaeche);
        name(x, n);
        x->hide();
        return x;
    }
};

// The groups in the order of the design: it is the order the focus moves in.
void frmReservierung::Aufbauen()
{
    // Created before anything else because MenuesAufbauen adds its menus to this bar.
    menue = new QMenuBar(this);
    menue->setObjectName(QStringLiteral("menue"));
    // The form's area scrolls where a small screen is lower than the form.
    auto* rolle = new QScrollArea(this);
    rolle->setObjectName(QStringLiteral("rolle"));
    rolle->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget hands it to the scroll area, which then owns and
    // deletes it. The area is not set to be resizable by the scroll area, so it keeps its own size
    // and scroll bars appear when the view is smaller.
    flaeche = new QWidget;
    rolle->setWidget(flaeche);
    flaeche->setObjectName(QStringLiteral("flaeche"));
    // Without tracking, a widget gets move events just while a mouse button is held. Together with
    // the event filter set next, the form also sees plain movements over the free parts of the
    // area.
    flaeche->setMouseTracking(true);
    flaeche->installEventFilter(this);

    Bau b{*this};
    // The order of these calls matters beyond the focus. NummernUndZustaendeAufbauen colours
    // cmdSaisonpreis, which AufenthaltAufbauen creates, and HinweiseAufbauen raises frZusatz,
    // which ZusatzAufbauen creates. The initial state, the handlers and the help texts use widgets
    // from several groups, so they follow once the five groups stand.
    AdressblockAufbauen(b);
    AufenthaltAufbauen(b);
    NummernUndZustaendeAufbauen(b);
    ZusatzAufbauen(b);
    HinweiseAufbauen(b);
    AnfangszustandSetzen();
    FensterhandlerVerbinden();
    HilfetexteSetzen();

    MenuesAufbauen();
    // The connecting steps come after the widgets and menus exist, since connect needs valid
    // objects on both sides.
    AdressblockVerbinden();
    StatusVerbinden();
    DokumenteVerbinden();

    // These figures repeat the design places given elsewhere: 6840 and 1215 are the left and width
    // of cmdAbbrechen_0, 4455 is the width of frZusatz, and 3120 and 1215 belong to cmdAbbrechen_1
    // inside that frame. Whoever moves one of these widgets in its group method has to change the
    // matching figure here as well.
    m_entwurf.Abbrechen0Left = 6840;
    m_entwurf.Abbrechen0Width = 1215;
    m_entwurf.ZusatzWidth = 4455;
    m_entwurf.Abbrechen1Left = 3120;
    m_entwurf.Abbrechen1Width = 1215;
}

// The guest address: name, first name and salutation, second name line, street,
// postcode and town, country, address remark, and the four address buttons.
void frmReservierung::AdressblockAufbauen(Bau& b)
{
    QWidget* F = flaeche;
    b.label(F, "lbGast", QStringLiteral("Name"), 120, 165, 1380);
    m_gastAuswahl = b.adresscombo(F, "cboGastNeu", 1500, 120, 2460);
    // Both members point to the same widget, so a setting made through one holds for the other.
    // The Adressauswahl pointer gives access to what the chooser adds to a plain combo box.
    cboGastNeu = m_gastAuswahl;
    b.label(F, "lbVorname", QStringLiteral("Vorname, Anrede"), 120, 525, 1380);
    txtVorname = b.feld(F, "txtVorname", 1500, 480, 1380);
    txtAnrede = b.combo(F, "txtAnrede", true, 2940, 480, 1020);
    txtAnrede->addItems({QStringLiteral("Familie"), QStringLiteral("Firma"), QStringLiteral("Frau"), QStringLiteral("Herr")});
    // Adding entries to an empty combo box selects the first one, which would put "Familie" into
    // the field. Index -1 clears both selection and text, so the salutation starts empty while the
    // four suggestions stay in the list.
    txtAnrede->setCurrentIndex(-1);
    b.label(F, "lbFirma", QStringLiteral("2. Namenszeile"), 120, 885, 1380);
    fldFirma = b.feld(F, "fldFirma", 1500, 840, 2460);
    b.label(F, "lbStrasse", QStringLiteral("Straße"), 120, 1245, 1380);
    fldStrasse = b.feld(F, "fldStraße", 1500, 1200, 2460);
    b.label(F, "lbPLZ", QStringLiteral("PLZ / Ort"), 120, 1605, 1380);
    // Postcode and town share one row under a single label: the postcode ends at 1500 + 640 = 2140
    // and the town starts at 2200, which leaves a gap of 60.
    fldPLZ = b.feld(F, "fldPLZ", 1500, 1560, 640);
    fldStadt = b.combo(F, "fldStadt", true, 2200, 1560, 1760);
    b.label(F, "lbLand", QStringLiteral("Land*"), 120, 1965, 1380);
    cboLand = b.combo(F, "cboLand", true, 1500, 1920, 2460);
    // The height of 480 turns wrapping on in Bau::label, and the space after the hyphen gives the
    // text the place where it breaks. Without that space the label would have to fit as one long
    // word.
    b.label(F, "lbBemerkAdr", QStringLiteral("Adress- bemerkung"), 120, 2205, 1380, 480);
    txtBemerkAdr = b.feld(F, "txtBemerkAdr", 1500, 2280, 3960);
    for (QLineEdit* e : {txtVorname, fldFirma, fldStrasse, txtBemerkAdr}) {
        // Editing these fields concerns the address record and not the reservation, so the
        // connection made by Bau::feld is removed. It must name the same signal, receiver and slot
        // as the connect there, or nothing is disconnected.
        disconnect(e, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
        // textEdited fires on user input and not on setText, so filling in a chosen address leaves
        // the mark alone. The mark is the text "Ja" in a hidden box that HinweiseAufbauen creates
        // later; that works because the lambda reads the member when it runs, not when it is
        // connected.
        connect(e, &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(QStringLiteral("Ja")); });
    }
    // The four buttons stand one below the other in steps of 405, the default height of 375 plus a
    // gap of 30: 105, 510, 915 and 1320. The commands to their right use the same rows.
    cmdAuswahl = b.knopf(F, "cmdAuswahl", QStringLiteral("Adresse wä&hlen"), 4020, 105, 1440);
    cmdNeuAdress = b.knopf(F, "cmdNeuAdress", QStringLiteral("&Neue Adresse"), 4020, 510, 1440);
    cmdEditAdress = b.knopf(F, "cmdEditAdress", QStringLiteral("Adresse &ändern"), 4020, 915, 1440);
    cmdAdresseSpeichern = b.knopf(F, "cmdAdresseSpeichern", QStringLiteral("Adresse s&peichern"), 4020, 1320, 1440);
}

// The stay: room and room choice, dates, booking kind, guests, meals and prices.
void frmReservierung::AufenthaltAufbauen(Bau& b)
{
    QWidget* F = flaeche;
    Label4 = b.label(F, "Label4", QStringLiteral("Zimmer"), 120, 2805, 1380);
    fldZimmer = b.combo(F, "fldZimmer", true, 1500, 2760, 900);
    // currentTextChanged covers both typing a room and picking one from the list. It also fires
    // when code changes the room, so loading a reservation reports a change as well.
    connect(fldZimmer, &QComboBox::currentTextChanged, this, &frmReservierung::Geaendert);
    Frame3 = b.rahmen(F, "Frame3", QStringLiteral("Zimmerauswahl"), 2400, 2640, 2400, 540);
    // Radio buttons with the same parent exclude each other, so having Frame3 as common parent is
    // enough to make these two a choice of one; no button group is needed.
    OptZiAuswahl1[0] = new QRadioButton(QStringLiteral("aus allen"), Frame3);
    OptZiAuswahl1[1] = new QRadioButton(QStringLiteral("aus freien"), Frame3);
    for (int i = 0; i < 2; ++i) {
        OptZiAuswahl1[std::size_t(i)]->setObjectName(QStringLiteral("OptZiAuswahl1_%1").arg(i));
        OptZiAuswahl1[std::size_t(i)]->setProperty(kTag, QStringLiteral("gross"));
        // The first button starts at 60 and the second at 60 + 1140 = 1200. The second ends at
        // 2340, just inside the frame's width of 2400.
        Platz(OptZiAuswahl1[std::size_t(i)], 60 + i * 1140, 250, 1140, 240);
    }
    // One of the two has to be ticked from the start, since an exclusive group begins with none
    // chosen. At this point nothing is connected to the buttons yet, so ticking one runs no
    // handler.
    OptZiAuswahl1[0]->setChecked(true);
    b.label(F, "lblVon", QStringLiteral("Anreise"), 120, 3285, 1380);
    fldVon = b.feld(F, "fldVon", 1500, 3240, 1100);
    b.label(F, "lblBis", QStringLiteral("Abreise"), 2600, 3285, 700);
    fldBis = b.feld(F, "fldBis", 3300, 3240, 1100);
    lbArt = b.label(F, "lbArt", QStringLiteral("Belegungsart"), 120, 3705, 1380);
    cboArt = b.combo(F, "cboArt", false, 1500, 3660, 3020);
    // activated reports a choice made by the user, even if the same entry is picked again, but not
    // setCurrentIndex from code. Setting the booking kind while loading therefore does not mark
    // the reservation.
    connect(cboArt, &QComboBox::activated, this, &frmReservierung::Geaendert);

    // --- guests, meals ---
    auto* gaeste = b.rahmen(F, "frGaeste", QStringLiteral("Gäste"), 120, 4080, 3600, 660);
    // Positions now count from the corner of the group box: 60, 300 inside frGaeste, which stands
    // at 120, 4080, is 180, 4380 on the form's area.
    b.label(gaeste, "lbGaeste", QStringLiteral("Gästezahl "), 60, 300, 900);
    fldAnzahlGaeste = b.feld(gaeste, "fldAnzahlGäste", 960, 255, 300);
    b.label(gaeste, "lbKinder", QStringLiteral("davon Kinder "), 1290, 300, 990);
    txtAnz_Kinder = b.feld(gaeste, "txtAnz_Kinder", 2280, 255, 300);
    b.label(gaeste, "lbAlter", QStringLiteral("Alter "), 2640, 300, 360);
    txtAlter = b.feld(gaeste, "txtAlter", 3000, 255, 540);
    auto* verpflegung = b.rahmen(F, "frVerpflegung", QStringLiteral("Verpflegung"), 3840, 4080, 2895, 660);
    chFruehstueck = b.kasten(verpflegung, "chFrühstück", QStringLiteral("Frühstück "), 60, 300, 1080);
    chMittag = b.kasten(verpflegung, "chMittag", QStringLiteral("Mittag "), 1140, 300, 840);
    chAbend = b.kasten(verpflegung, "chAbend", QStringLiteral("Abend "), 1980, 300, 855);

    // --- prices ---
    frPreise = b.rahmen(F, "frPreise", QStringLiteral("Preise in "), 120, 4800, 6615, 660);
    b.label(frPreise, "lbNaechte", QStringLiteral("Nächte"), 60, 300, 600);
    // Built by hand and not with Bau::feld, so writing the number of nights into it does not call
    // Geaendert. Read-only keeps the user from typing there, while setText from code still works.
    fldResTage = new QLineEdit(frPreise);
    fldResTage->setObjectName(QStringLiteral("fldResTage"));
    fldResTage->setReadOnly(true);
    Platz(fldResTage, 660, 255, 330, 315);
    b.label(frPreise, "lbEinzelpreis", QStringLiteral("Einzelpreis"), 1080, 300, 840);
    cboTarif = b.combo(frPreise, "cboTarif", true, 1920, 255, 1020);
    // editTextChanged follows the text of the input line, so a typed price counts as a change just
    // as a picked one does. It also fires when code sets the text.
    connect(cboTarif, &QComboBox::editTextChanged, this, &frmReservierung::Geaendert);
    b.label(frPreise, "lbGesamtpreis", QStringLiteral("Gesamt"), 3000, 300, 600);
    // As this field comes from Bau::feld, a total written by code reports a change in the same way
    // as one typed by the user.
    fldPreis = b.feld(frPreise, "fldPreis", 3600, 255, 960);
    chFix = b.kasten(frPreise, "chFix", QStringLiteral("Fix"), 4680, 300, 600);
    cmdSaisonpreis = b.knopf(frPreise, "cmdSaisonpreis", QStringLiteral("Sa&isonpreis"), 5340, 225, 1215, 375);
}

// Number and short sign, the remark, the state and document buttons, and the
// commands of the main area.
void frmReservierung::NummernUndZustaendeAufbauen(Bau& b)
{
    QWidget* F = flaeche;
    auto* nummern = b.rahmen(F, "frKurzinfo", QStringLiteral("Res.Nr. / Kurzinfo"), 120, 5520, 6615, 660);
    b.label(nummern, "lbResNr", QStringLiteral("Res.Nr."), 60, 300, 600);
    // The change connection that Bau::feld gives this field and fldKuerzel does not last:
    // FensterhandlerVerbinden replaces it with handlers of their own.
    txtBeNummer_eigen = b.feld(nummern, "txtBeNummer_eigen", 660, 255, 1740);
    b.label(nummern, "lbKurzinfo", QStringLiteral("Kurzinfo"), 2520, 300, 660);
    fldKuerzel = b.feld(nummern, "fldKürzel", 3180, 255, 3375);
    b.label(F, "lbInfo", QStringLiteral("Reservierungs- bemerkung "), 120, 6270, 1380, 480);
    // The remark may run over several lines, which a QLineEdit cannot hold, so this widget is made
    // without Bau::feld and gets its name, place and change signal by hand.
    fldInfo = new QPlainTextEdit(F);
    fldInfo->setObjectName(QStringLiteral("fldInfo"));
    Platz(fldInfo, 1500, 6240, 5235, 540);
    connect(fldInfo, &QPlainTextEdit::textChanged, this, &frmReservierung::Geaendert);

    // --- states, documents ---
    lbChecked = b.knopf(F, "lbChecked", QStringLiteral("&Checked out"), 120, 6870, 1620);
    cmdAbgerechnet = b.knopf(F, "cmdAbgerechnet", QStringLiteral("&Offen"), 1785, 6870, 1620);
    cmdBezahlt = b.knopf(F, "cmdBezahlt", QStringLiteral("Nicht bezahlt"), 3450, 6870, 1620);
    cmdBlockbuchung = b.knopf(F, "cmdBlockbuchung", QStringLiteral("&Blockbuchung"), 5115, 6870, 1620);
    cmdBestVorschau = b.knopf(F, "cmdBestVorschau", QStringLiteral("Bestätigung (ein&f.)"), 120, 7290, 1560);
    cmdRechnung = b.knopf(F, "cmdRechnung", QStringLiteral("Bestätigung/ &Rechnung"), 1725, 7290, 1860);
    cmdAnmeldung = b.knopf(F, "cmdAnmeldung", QStringLiteral("An&meldung"), 3630, 7290, 1530);
    cmdZahlDetails = b.knopf(F, "cmdZahlDetails", QStringLiteral("&Zahlungen"), 5205, 7290, 1530);
    // The starting colours of the state buttons. cmdSaisonpreis below was created by
    // AufenthaltAufbauen, so that method has to run before this one.
    FarbeSetzen(lbChecked, FarbeHellrot);
    FarbeSetzen(cmdAbgerechnet, FarbeHellrot);
    FarbeSetzen(cmdBezahlt, FarbeHellrot);
    FarbeSetzen(cmdBlockbuchung, Schaltflaechenfarbe);
    FarbeSetzen(cmdSaisonpreis, Schaltflaechenfarbe);
    cmdBestVorschau->setProperty(kTag, QStringLiteral("gross"));

    // --- commands of the main area ---
    cmdReservieren = b.knopf(F, "cmdReservieren", QStringLiteral("Spei&chern"), 5520, 105, 1215);
    cmdZu = b.knopf(F, "cmdZu", QStringLiteral("&OK"), 5520, 510, 1215);
    cmdLoeschen = b.knopf(F, "cmdLöschen", QStringLiteral("&Löschen"), 5520, 915, 1215);
    // The size and cancel buttons exist twice, and the index tells the handlers which one was
    // pressed. It does not follow one pattern: for cmdGroesser both indices lie on the main area,
    // with 1 for "groß" and 0 for ">>", while cmdKleiner[0] and cmdAbbrechen[1] sit inside
    // frZusatz.
    cmdGroesser[1] = b.knopf(F, "cmdGroesser_1", QStringLiteral("&groß"), 5520, 1320, 600);
    cmdKleiner[1] = b.knopf(F, "cmdKleiner_1", QStringLiteral("&klein"), 6135, 1320, 600);
    // This button and ">>" below it start at 6840, exactly where frZusatz begins. With the extra
    // frame at its design place and visible, both lie underneath it, and the frame's own cancel
    // and "<<" buttons take over.
    cmdAbbrechen[0] = b.knopf(F, "cmdAbbrechen_0", QStringLiteral("Abbrechen"), 6840, 105, 1215);
    cmdGroesser[0] = b.knopf(F, "cmdGroesser_0", QStringLiteral(">>"), 6840, 510, 1215);
    cmdKleiner[1]->setProperty(kTag, QStringLiteral("gross"));
}

// The extra frame of the large form: contact fields, regular customer,
// billing address, creation data, linen changes, waiting position, today's
// check-in/out and the browse buttons.
void frmReservierung::ZusatzAufbauen(Bau& b)
{
    QWidget* F = flaeche;
    frZusatz = b.rahmen(F, "frZusatz", QString(), 6840, 0, 4455, 7710);
    // A plain child widget lets its parent and the siblings beneath show through. Filling the
    // background makes the frame cover the two buttons of the main area that lie under it.
    frZusatz->setAutoFillBackground(true);
    QWidget* Z = frZusatz;
    // Counted from the frame, so 3120 is 6840 + 3120 = 9960 on the area while the frame stands at
    // its design place. Left and width are repeated in m_entwurf at the end of Aufbauen.
    cmdAbbrechen[1] = b.knopf(Z, "cmdAbbrechen_1", QStringLiteral("Abbrechen"), 3120, 105, 1215);
    cmdKleiner[0] = b.knopf(Z, "cmdKleiner_0", QStringLiteral("<<"), 3120, 510, 1215);
    cmdAbbrechen[1]->setProperty(kTag, QStringLiteral("gross"));
    cmdKleiner[0]->setProperty(kTag, QStringLiteral("gross"));
    b.label(Z, "lbTelefon", QStringLiteral("Telefon"), 120, 165, 720);
    fldTelefon = b.feld(Z, "fldTelefon", 840, 120, 2160);
    b.label(Z, "lbFax", QStringLiteral("FAX"), 120, 525, 720);
    fldFax = b.feld(Z, "fldFax", 840, 480, 2160);
    b.label(Z, "lbEmail", QStringLiteral("eMail"), 120, 885, 720);
    fldEmail = b.feld(Z, "fldEmail", 840, 840, 2160);
    // Telephone, fax and mail belong to the address record although they stand in the extra frame.
    // They get the same switch as in AdressblockAufbauen: typing sets the address mark and no
    // longer calls Geaendert.
    for (QLineEdit* e : {fldTelefon, fldFax, fldEmail}) {
        disconnect(e, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
        connect(e, &QLineEdit::textEdited, this, [this] { AdressAenderung->setText(QStringLiteral("Ja")); });
    }
    // Made directly and not through Bau::kasten, so ticking it does not call Geaendert by way of
    // this method.
    chStammkunde = new QCheckBox(QStringLiteral("Stammkunde"), Z);
    chStammkunde->setObjectName(QStringLiteral("chStammkunde"));
    Platz(chStammkunde, 840, 1230, 2160, 255);
    chStammkunde->setToolTip(QStringLiteral("Dieser Kunde wird beim Löschen alter Daten nicht gelöscht, wenn das Kästchen aktiviert ist."));
    b.label(Z, "lbRechnungsadresse", QStringLiteral("Rechnungsadresse"), 120, 1560, 2880);
    m_rechnungAuswahl = b.adresscombo(Z, "cboAdrRechnung", 120, 1800, 2880);
    // As with the guest chooser, two members share one widget.
    cboAdrRechnung = m_rechnungAuswahl;
    // Reacts to the user's choice and not to an index set by code, so showing the stored billing
    // address does not mark the reservation.
    connect(cboAdrRechnung, &QComboBox::activated, this, &frmReservierung::Geaendert);
    auto* reservierung = b.rahmen(Z, "frReservierung", QStringLiteral("Reservierung"), 120, 2220, 2880, 1260);
    b.label(reservierung, "lbResDatum", QStringLiteral("Datum "), 60, 285, 1140);
    txtResDatum = b.feld(reservierung, "txtResDatum", 1200, 240, 1620);
    b.label(reservierung, "lbWE", QStringLiteral("Erstellt von "), 60, 615, 1140);
    txtWE = b.feld(reservierung, "txtWE", 1200, 570, 1620);
    txtWE->setToolTip(QStringLiteral("Wer hat die Reservierung erstellt?"));
    b.label(reservierung, "lbWG", QStringLiteral("Geändert von "), 60, 945, 1140);
    txtWG = b.feld(reservierung, "txtWG", 1200, 900, 1620);
    txtWG->setToolTip(QStringLiteral("Wer hat die Reservierung geändert?"));
    auto* waesche = b.rahmen(Z, "frWaesche", QStringLiteral("Wäschewechsel"), 120, 3570, 2880, 930);
    // Both captions are starting texts. The labels are kept in members, unlike most labels here,
    // because HilfetexteSetzen gives them a help text saying that the name can be changed in the
    // settings.
    lbWaesche1 = b.label(waesche, "lbWäsche1", QStringLiteral("Wäsche 1"), 60, 285, 1800);
    fldWaesche1 = b.feld(waesche, "fldWäsche1", 1980, 240, 840);
    lbWaesche2 = b.label(waesche, "lbWäsche2", QStringLiteral("Wäsche 2"), 60, 615, 1800);
    fldWaesche2 = b.feld(waesche, "fldWäsche2", 1980, 570, 840);
    cmdWarten = b.knopf(Z, "cmdWarten", QStringLiteral("In  War&teposition"), 120, 4620, 2880);
    cmdHeute = b.knopf(Z, "cmdHeute", QStringLiteral("&Heute Check in/out"), 120, 5040, 2880);
    FarbeSetzen(cmdHeute, FarbeHellrot);
    // The four browse buttons carry icons and no text. They are 690 wide in steps of 730, from 120
    // to 2310, and the last one ends at 3000, level with the wider buttons above (120 + 2880).
    cmdErster = b.knopf(Z, "cmdErster", QString(), 120, 5580, 690);
    cmdVoriger = b.knopf(Z, "cmdVoriger", QString(), 850, 5580, 690);
    cmdNaechster = b.knopf(Z, "cmdNächster", QString(), 1580, 5580, 690);
    cmdLetzter = b.knopf(Z, "cmdLetzter", QString(), 2310, 5580, 690);
    cmdErster->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    cmdVoriger->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    cmdNaechster->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    cmdLetzter->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QPushButton* k : {cmdErster, cmdVoriger, cmdNaechster, cmdLetzter})
        k->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtResDatum, txtWE, txtWG, cmdWarten, cmdHeute, fldTelefon,
                                                      fldFax, fldEmail, chStammkunde, cboAdrRechnung,
                                                      fldWaesche1, fldWaesche2})
        w->setProperty(kTag, QStringLiteral("gross"));
}

// The overlap warning (shown by the date checks), the help line and the
// hidden state boxes.
void frmReservierung::HinweiseAufbauen(Bau& b)
{
    QWidget* F = flaeche;
    lbWarnung = new QFrame(F);
    lbWarnung->setObjectName(QStringLiteral("lbWarnung"));
    lbWarnung->setFrameShape(QFrame::Box);
    lbWarnung->setAutoFillBackground(true);
    // The lettering is a child of the warning frame, so hiding or showing the frame takes the text
    // with it.
    lbWarnungSchrift = new SenkrechteWarnung(lbWarnung);
    lbWarnungSchrift->setObjectName(QStringLiteral("lbWarnungSchrift"));
    lbWarnung->hide();
    // raise puts a widget above its siblings, so the last call wins: the extra frame goes over the
    // main area, then the warning over the extra frame. In the reverse order the frame would cover
    // the warning wherever they overlap.
    frZusatz->raise();
    lbWarnung->raise();
    sspHilfe = new QLabel(F);
    sspHilfe->setObjectName(QStringLiteral("sspHilfe"));
    sspHilfe->setFrameShape(QFrame::Panel);
    sspHilfe->setFrameShadow(QFrame::Sunken);
    sspHilfe->setWordWrap(true);
    sspHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The help line starts 60 below the lower edge of frZusatz (7710). From 60 with a width of
    // 7995 it reaches 8055, the right edge of cmdAbbrechen_0 (6840 + 1215).
    Platz(sspHilfe, 60, 7770, 7995, 600);

    // --- hidden state boxes ---
    fldID = b.versteckt("fldID");
    Aenderung = b.versteckt("Änderung");
    AdressAenderung = b.versteckt("AdressÄnderung");
    fldCheckDatum = b.versteckt("fldCheckDatum");
    fldCheckDatum->setToolTip(QStringLiteral("Ändert das Reservierungsdatum beim Aus- bzw. Einchecken."));
    txtBeNummer = b.versteckt("txtBeNummer");
    txtIDadresse = b.versteckt("txtIDadresse");
}

// The state the window opens in: the address block locked, the lists' models.
void frmReservierung::AnfangszustandSetzen()
{
    // The address block opens locked (light yellow, read-only).
    for (QWidget* w : std::initializer_list<QWidget*>{txtVorname, fldFirma, fldStrasse, fldPLZ, txtBemerkAdr,
                                                      fldTelefon, fldFax, fldEmail, txtAnrede, fldStadt, cboLand}) {
        // Locking takes up to three settings per control: colour, read-only and focus policy. Code
        // that unlocks the address block has to take back each of them.
        FarbeSetzen(w, kHellgelbBgr);
        // The list mixes line edits with the combo boxes txtAnrede, fldStadt and cboLand. For a
        // combo box the cast gives null, so it gets the colour and the focus policy but no
        // read-only setting.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(true);
        // NoFocus takes the control out of the Tab order and keeps a click from giving it the
        // focus, so Tab skips the locked block.
        w->setFocusPolicy(Qt::NoFocus);
    }
    FarbeSetzen(fldKuerzel, FarbeHellrot);
    FarbeSetzen(txtBeNummer_eigen, kWeissBgr);

    // The guest combo shows the last name, the billing combo name and
    // address line.
    m_laender = new Schluesselmodell(this);
    cboGastNeu->setModelColumn(0);
    cboAdrRechnung->setModelColumn(1);
    cboLand->setModel(m_laender);
}

// The handlers of the window's own buttons and timers, and its key filters.
void frmReservierung::FensterhandlerVerbinden()
{
    // The handlers for the browse, size, cancel, save, waiting, delete and block booking commands.
    // The controls must exist by now, which the order in Aufbauen ensures.
    connect(cmdErster, &QPushButton::clicked, this, &frmReservierung::cmdErster_Click);
    connect(cmdVoriger, &QPushButton::clicked, this, &frmReservierung::cmdVoriger_Click);
    connect(cmdNaechster, &QPushButton::clicked, this, &frmReservierung::cmdNaechster_Click);
    connect(cmdLetzter, &QPushButton::clicked, this, &frmReservierung::cmdLetzter_Click);
    for (int i = 0; i < 2; ++i) {
        // i is captured by value, so each lambda keeps its own index. Captured by reference it
        // would refer to a loop variable that is gone by the time of the click.
        connect(cmdGroesser[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdGroesser_Click(i); });
        connect(cmdKleiner[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdKleiner_Click(i); });
        connect(cmdAbbrechen[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAbbrechen_Click(i); });
    }
    connect(cmdReservieren, &QPushButton::clicked, this, &frmReservierung::cmdReservieren_Click);
    connect(cmdZu, &QPushButton::clicked, this, &frmReservierung::cmdZu_Click);
    connect(cmdWarten, &QPushButton::clicked, this, &frmReservierung::cmdWarten_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmReservierung::cmdLoeschen_Click);
    connect(cmdBlockbuchung, &QPushButton::clicked, this, &frmReservierung::cmdBlockbuchung_Click);
    // Both timers are set up here but not started. They are not single-shot, so once started they
    // fire at their interval, 300 ms here and 1000 ms for timerKontrolle, until stopped. The form
    // is their parent and deletes them.
    timeBlock = new QTimer(this);
    timeBlock->setInterval(300);
    connect(timeBlock, &QTimer::timeout, this, &frmReservierung::timeBlock_Timer);
    timerKontrolle = new QTimer(this);
    timerKontrolle->setInterval(1000);
    connect(timerKontrolle, &QTimer::timeout, this, &frmReservierung::timerKontrolle_Timer);
    // The short key and the own number have change handlers of their own
    // (they set the change mark themselves).
    disconnect(fldKuerzel, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    disconnect(txtBeNummer_eigen, &QLineEdit::textChanged, this, &frmReservierung::Geaendert);
    connect(fldKuerzel, &QLineEdit::textChanged, this, &frmReservierung::fldKuerzel_Change);
    connect(txtBeNummer_eigen, &QLineEdit::textChanged, this, &frmReservierung::txtBeNummer_eigen_Change);
    for (QWidget* w : std::initializer_list<QWidget*>{fldKuerzel, txtBeNummer_eigen, fldInfo, txtResDatum, txtWE, txtWG})
        w->installEventFilter(this);
}

// The help line's texts of the controls built here.
void frmReservierung::HilfetexteSetzen()
{
    // The figure is information for the user; setting this text does not itself limit the length
    // of the field.
    Hilfe(fldKuerzel, QStringLiteral("maximal 17 Zeichen"));
    Hilfe(txtBeNummer_eigen,
          QStringLiteral("Vergibt per Doppelklick die nächste freie Nummer nach dem Muster, das unter Einstellungen "
                         "festgelegt wurde.Wenn das Feld leer ist, wird die Nummer automatisch vergeben. Die Nummer "
                         "erscheint auf den Ausdrucken als Reservierungsnummer."));
    Hilfe(txtResDatum, QStringLiteral("Wann wurde die Reservierung angelegt?"));
    Hilfe(txtWE, QStringLiteral("Wer hat die Reservierung angelegt?"));
    Hilfe(txtWG, QStringLiteral("Wer hat die Reservierung geändert?"));

    // The frame and its two radio buttons get separate entries, set here and in the loop further
    // down. A change to the F2 hint has to be made in both texts.
    Hilfe(Frame3, QStringLiteral("Drücken Sie die Taste 'F2', um einzustellen, ob das Reservierungsformular beim "
                                 "Öffnen alle Zimmer oder nur alle freien Zimmer anzeigen soll."));
    Hilfe(lbWaesche1, QStringLiteral("Diese Bezeichnung können Sie unter 'Datei - Einstellungen' ändern."));
    Hilfe(lbWaesche2, QStringLiteral("Diese Bezeichnung können Sie unter 'Datei - Einstellungen' ändern."));
    Hilfe(cmdReservieren, QStringLiteral("Speichert die aktuelle Reservierung und gegebenenfalls Änderungen der Adresse."));
    Hilfe(cmdZu, QStringLiteral("Speichert die Daten und schließt das Fenster."));
    // Both cancel buttons get the same text, whichever of them the current form size shows.
    for (QPushButton* b : cmdAbbrechen)
        Hilfe(b, QStringLiteral("Schließt das Formular."));
    // One string holds three hints, separated by \r. The text for cmdSaisonpreis does without such
    // breaks to save room.
    Hilfe(cboGastNeu, QStringLiteral("Adresse löschen mit 'F2'\rZum Aktualisieren der Adresseinträge in dieses Feld "
                                     "klicken.\rWeitersuchen  mit den 'Pfeil nach oben (unten)' - Tasten."));
    Hilfe(cboAdrRechnung,
          QStringLiteral("Wenn die Rechnungsadresse leer bleibt, wird die Reservierungsadresse auch als "
                         "Rechnungsadresse benutzt. Öffnen und Schließen des Feldes mit den 'Pfeil nach rechts' und"
                         " 'Pfeil nach links' Tasten. Übernehmen der Adresse auch als Reservierungsadresse mit der "
                         "rechten Maustaste."));
    Hilfe(cmdNeuAdress, QStringLiteral("Bietet die Möglichkeit, eine neue Adresse anzulegen."));
    Hilfe(cmdEditAdress, QStringLiteral("Bietet die Möglichkeit, die gewählte Adresse zu ändern."));
    Hilfe(cmdAuswahl, QStringLiteral("Klicken Sie hier, wenn Sie eine vorhandene Adresse auswählen möchten."));
    Hilfe(fldVon, QStringLiteral("Das Datum kann mit Hilfe der Tasten '+' und '-' verändert werden."));
    Hilfe(fldBis, QStringLiteral("Das Datum kann mit Hilfe der Tasten '+' und '-' verändert werden."));
    for (QRadioButton* o : OptZiAuswahl1)
        Hilfe(o, QStringLiteral("Klicken Sie hier und drücken danach die Taste 'F2', um einzustellen, ob das "
                                "Reservierungsformular beim Öffnen alle Zimmer oder nur alle freien Zimmer "
                                "anzeigen soll."));
    Hilfe(lbChecked, QStringLiteral("Verändert den Status, ohne das Anfangsdatum oder Enddatum zu ändern."));
    Hilfe(cmdWarten, QStringLiteral("Verschiebt die Reservierung in eine Warteposition."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht die Reservierung endgültig."));
    Hilfe(cmdZahlDetails, QStringLiteral("Öffnet die Übersicht über Rechnungen und Zahlungen und ermöglicht die "
                                         "Eingabe von z.B. Anzahlungen."));
    Hilfe(fldAnzahlGaeste, QStringLiteral("Die Anzahl der Gäste wird in den Statistiken ausgewertet."));
    Hilfe(txtAlter, QStringLiteral("Dieses Feld dient Ihrer Information. Es wird nicht ausgewertet."));
    Hilfe(chFruehstueck, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                        "Frühstücksliste berücksichtigt. Unter 'Datei - Einstellungen' können Sie "
                                        "die Vorgabe für neue Reservierungen ändern."));
    Hilfe(chMittag, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                   "Mittagsliste berücksichtigt."));
    Hilfe(chAbend, QStringLiteral("Wenn hier ein Häkchen gesetzt ist, wird diese Reservierung in der "
                                  "Abendessenliste berücksichtigt."));
    // Two ways to reach a price: a total entered here is kept as a flat price, while an entry in
    // the single price field has the total calculated.
    Hilfe(fldPreis, QStringLiteral("Wenn Sie hier einen Preis eingeben, wird er als Pauschalpreis gespeichert. "
                                   "Wenn im Feld Einzelpreis ein Eintrag gemacht wird, wird der Gesamtpreis "
                                   "berechnet."));
    Hilfe(chFix, QStringLiteral("Setzen Sie hier ein Häkchen, damit bei einer Änderung des Zimmers oder einer "
                                "Änderung des Zimmerpreises in den Stammdaten die Daten in dieser Rubrik erhalten "
                                "bleiben. Die Fixierung des Preises bezieht sich auch immer auf eventuell "
                                "vorhandene Blockbuchungen"));
    // Three sentences; they flow as one paragraph, as separate lines they
    // would not fit the help line.
    Hilfe(cmdSaisonpreis,
          QStringLiteral("Berechnet den Preis mit Hilfe der hinterlegten Saisonzeiten (Reservierungsübersicht - "
                         "Saisonzeiten) und Saisonpreise (Reservierungsübersicht - Einstellungen - Zimmer). "
                         "Die Berechnung wird nur durchgeführt, wenn alle nötigen Angaben vorhanden sind. "
                         "Wenn die Schaltfläche grün ist, wird die Saisonpreisberechnung gelöscht und der "
                         "Vorgabewert für das Zimmer wird gesetzt."));
    Hilfe(cmdBlockbuchung,
          QStringLiteral("Legt eine neue Blockbuchung an bzw. öffnet eine bestehende Blockbuchung."));
}

// Fills the menu bar from left to right in the order of the calls. Most entries are only created
// and named here and kept in members, so that other code can connect, rename or hide them.
void frmReservierung::MenuesAufbauen()
{
    // Adds a menu to the form's bar, which owns it. The name is converted from UTF-8 because some,
    // such as "mnuAdressenÜberschrift", hold umlauts.
    auto menu = [this](const char* n, const QString& text) {
        QMenu* m = menue->addMenu(text);
        m->setObjectName(QString::fromUtf8(n));
        return m;
    };
    // Adds an entry to the given menu, which owns the action. Nothing is connected here; that is
    // left to the caller.
    auto eintrag = [](QMenu* m, const char* n, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromUtf8(n));
        return a;
    };
    mnuDatei = menu("mnuDatei", QStringLiteral("&Datei"));
    mnuEinstellungenZimmer = eintrag(mnuDatei, "mnuEinstellungenZimmer", QStringLiteral("&Zimmerauswahl einstellen"));
    mnuNummerEinstellen = eintrag(mnuDatei, "mnuNummerEinstellen", QStringLiteral("&Nummernvergabe"));
    mnuGroesse = eintrag(mnuDatei, "mnuGroesse", QStringLiteral("&Formulargröße als Vorgabe speichern"));
    mnuDatei->addSeparator();
    mnuEnde = eintrag(mnuDatei, "mnuEnde", QStringLiteral("&Schließen"));
    mnuDrucken = menu("mnuDrucken", QStringLiteral("Dr&ucken"));
    mnuResDrucken = eintrag(mnuDrucken, "mnuResDrucken", QStringLiteral("&Reservierung drucken"));
    mnuRechnung = menu("mnuRechnung", QStringLiteral("&Rechnung"));
    mnuPosten = eintrag(mnuRechnung, "mnuPosten", QStringLiteral("&Rechnungsposten"));
    mnuPosten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // A menu's title in the bar is drawn from its menuAction, so that action has to be hidden;
    // hiding the QMenu itself would just close the popup. The menu and its entry live on and can
    // be made visible again.
    mnuRechnung->menuAction()->setVisible(false);
    mnuWeitere = menu("mnuWeitere", QStringLiteral("&Weitere Dokumente"));
    for (int i = 0; i < 5; ++i) {
        // Index, caption and object name count differently: i = 0 gives mnuDok[0] with the caption
        // "Dokument 1" and the name "mnuDok_6", i = 4 gives mnuDok[4] with "Dokument 5" and
        // "mnuDok_10".
        mnuDok[std::size_t(i)] = mnuWeitere->addAction(QStringLiteral("Dokument %1").arg(i + 1));
        mnuDok[std::size_t(i)]->setObjectName(QStringLiteral("mnuDok_%1").arg(i + 6));
    }
    mnuWeitere->addSeparator();
    mnuPfade = eintrag(mnuWeitere, "mnuPfade", QStringLiteral("&Pfade einrichten"));
    mnuVorhDatei = menu("mnuVorhDatei", QStringLiteral("Vorhandene Date&ien"));
    mnuVorhRechnung = eintrag(mnuVorhDatei, "mnuVorhRechnung", QStringLiteral("vorhandene Rechnung öffnen"));
    mnuVorhBest = eintrag(mnuVorhDatei, "mnuVorhBest", QStringLiteral("vorhandene Bestätigung öffnen"));
    mnuvorhAngebot = eintrag(mnuVorhDatei, "mnuvorhAngebot", QStringLiteral("vorhandener Angebot öffnen"));
    mnuVorhRechnung->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuVorhBest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuvorhAngebot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Hidden in the same way as mnuRechnung. Its three entries keep their shortcuts through the
    // addActions call that follows.
    mnuVorhDatei->menuAction()->setVisible(false);
    // The hidden menus' shortcut keys work while the editor has the focus.
    addActions({mnuPosten, mnuVorhRechnung, mnuVorhBest, mnuvorhAngebot});
    mnuAdressenUeberschrift = menu("mnuAdressenÜberschrift", QStringLiteral("&Adressen"));
    mnuAdressen = eintrag(mnuAdressenUeberschrift, "mnuAdressen", QStringLiteral("&Adressverwaltung"));
    mnuWeiterePersonen = eintrag(mnuAdressenUeberschrift, "mnuWeiterePersonen", QStringLiteral("&Weitere Personen"));
    mnuAdressenUeberschrift->addSeparator();
    mnuRechnungAdr = eintrag(mnuAdressenUeberschrift, "mnuRechnungAdr", QStringLiteral("Übersicht für die &Reservierungsadresse"));
    mnuRechnungsadresse = eintrag(mnuAdressenUeberschrift, "mnuRechnungsadresse", QStringLiteral("Übersicht für die R&echnungsadresse"));
    mnuAdressenUeberschrift->addSeparator();
    mnuAehnlich = eintrag(mnuAdressenUeberschrift, "mnuÄhnlich", QStringLiteral("&Ähnliche Adresse erstellen"));
    mnuStatus = eintrag(mnuAdressenUeberschrift, "mnuStatus", QStringLiteral("&Status Abgerechnet für alte Reservierungen ändern"));
    // The one entry connected in this method. It closes off the menus, whose other actions are
    // merely created and stored here.
    connect(mnuEnde, &QAction::triggered, this, &frmReservierung::mnuEnde_Click);
}

} // namespace kv
