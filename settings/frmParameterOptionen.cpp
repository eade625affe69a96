// The settings dialog's field wiring: which edits mark the shown tab as
// changed, the help texts of the controls, the option groups and the
// renaming of a booking kind with the right mouse button.
#include "settings/frmParameter.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "settings/Parameterdaten.h"

#include <QPoint>
#include <QTabBar>

namespace kv {

// Connects the dialog's controls to their handlers and gives them their help texts. Edits of
// fields run ApplyAn, while buttons go straight to their own handler, and the save paths ask
// cmdUebernehmen whether there is something to write. Choosing a booking kind records it in
// GewaehlteBelegArt and leaves the Apply state as it was. Renaming a kind does not wait for Apply:
// the new name goes to the button, the working database and the program's own record in one go.
// The loops rely on fixed index ranges, 0 to 8 for kinds and 0 to 10 for colours, which the saving
// code shares.
void frmParameter::AenderungenVerbinden()
{
    // ---- every edit marks the shown tab as changed ----
    for (QLineEdit* f : {txtDarstellen, txtErsterTag, txtWaehrung, txtMWST, txtWaesche1_Bez,
                         txtWaesche1, txtWaesche2_Bez, txtWaesche2, fldAbsender1, fldAbsender2, fldAbsender3,
                         fldAbsender4, fldAbsender5, fldPLZ, fldTelefon, fldFax, fldEmail, fldInternet,
                         txtSteuernummer, fldDruckAnzahl, fldBrieftext, txtAlteZimmernummer, txtNeueZimmer,
                         txtBemerkungen, txtAnzahlG, txtPreis, txtBeschriftung, txtBedeutung})
        connect(f, &QLineEdit::textChanged, this, [this] { ApplyAn(); });
    // Like textChanged on the line edits above, this signal also fires when code sets the text.
    // Filling these boxes after the wiring therefore runs ApplyAn too, unless the signals are
    // blocked for that moment.
    for (QComboBox* c : {cboHoehe, cboTage, cboWochentag, txtBlockKat, cboSpalte1, cboSpalte2})
        connect(c, &QComboBox::currentTextChanged, this, [this] { ApplyAn(); });
    // The activated signal comes only from a choice by the user, and also when the same entry is
    // picked again. Setting the index in code does not run ApplyAn here.
    connect(cboSpalten, &QComboBox::activated, this, [this] { ApplyAn(); });
    // The clicked signal is not sent by setChecked, so loading stored values into the boxes does
    // not count as an edit.
    for (QCheckBox* c : {chFruehstueck, chMittag, chAbend})
        connect(c, &QCheckBox::clicked, this, [this] { ApplyAn(); });
    // The list holds pointers so that the loop works on the members themselves and not on copies.
    // All its elements must have the same type, so a group of a different type needs a loop of its
    // own.
    for (auto* gruppe : {&opMaus, &opZahlung, &optAbsender})
        for (QRadioButton* b : *gruppe)
            connect(b, &QRadioButton::clicked, this, [this] { ApplyAn(); });
    // This group is wired at indices 1 and 2, not from 0 as the others are. An index loop starting
    // at 0 would touch an element that gets no connection here.
    for (int i : {1, 2})
        connect(opRaucher[std::size_t(i)], &QRadioButton::clicked, this, [this] { ApplyAn(); });
    // The room count is left out of the list of line edits above because its change has its own
    // handler. AnzeigeSchreiben blocks this signal when it merely shows a count set at another
    // workstation, so that this does not pass for an edit by the user.
    connect(fldAnzZimmer, &QLineEdit::textChanged, this, [this] { fldAnzZimmer_Change(); });
    // Typing a day count also tells the caller that the plan's width changed.
    connect(cboTage->lineEdit(), &QLineEdit::textEdited, this, [] { Prog().ParameterErgebnis = 2; });
    connect(cmdAddTyp, &QPushButton::clicked, this, [this] { cmdAddTyp_Click(); });
    connect(cmdSubTyp, &QPushButton::clicked, this, [this] { cmdSubTyp_Click(); });
    // The index is captured by value because the loop variable is long gone when a button is
    // clicked. The same 0 to 10 index fldColor and the colours that TabSchreiben saves, where 0 to
    // 8 go to the booking kinds and 9 and 10 to the two weekend colours.
    for (int i = 0; i <= 10; ++i)
        connect(cmdFarbeEinstellen[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdFarbeEinstellen_Click(i); });
    connect(cmdStandard, &QPushButton::clicked, this, [this] { cmdStandard_Click(); });
    TastenRegeln();
    // Showing the room at the position set or chosen.
    connect(cboPosition, &QComboBox::currentTextChanged, this, [this] { cboPosition_Change(); });
    // Both column boxes are already connected to ApplyAn above. This second connection passes the
    // column number, 1 or 2, so that one handler can serve both. An editable box alone sends
    // editTextChanged.
    connect(cboSpalte1, &QComboBox::editTextChanged, this, [this] { cboSpalte_Change(1); });
    connect(cboSpalte2, &QComboBox::editTextChanged, this, [this] { cboSpalte_Change(2); });
    connect(cmdErsterBEZ, &QPushButton::clicked, this, [this] { cmdErsterBEZ_Click(); });
    connect(cmdVorigerBEZ, &QPushButton::clicked, this, [this] { cmdVorigerBEZ_Click(); });
    connect(cmdNaechsterDSBez, &QPushButton::clicked, this, [this] { cmdNaechsterDSBez_Click(); });
    connect(cmdLetzterBez, &QPushButton::clicked, this, [this] { cmdLetzterBez_Click(); });
    connect(cmdSaisonpreise, &QPushButton::clicked, this, [this] { cmdSaisonpreise_Click(); });
    connect(cmdNaechster, &QPushButton::clicked, this, [this] { cmdNaechster_Click(); });
    connect(cmdErster, &QPushButton::clicked, this, [this] { cmdErster_Click(); });
    connect(cmdVoriger, &QPushButton::clicked, this, [this] { cmdVoriger_Click(); });
    connect(cmdNaechsterDS, &QPushButton::clicked, this, [this] { cmdNaechsterDS_Click(); });
    connect(cmdLetzter, &QPushButton::clicked, this, [this] { cmdLetzter_Click(); });
    connect(cmdNeu, &QPushButton::clicked, this, [this] { cmdNeu_Click(); });
    connect(cmdNaechsterZusatz, &QPushButton::clicked, this, [this] { cmdNaechsterZusatz_Click(); });
    connect(cmdLoeschen, &QPushButton::clicked, this, [this] { cmdLoeschen_Click(); });
    connect(cmdFarbeSpalten, &QPushButton::clicked, this, [this] { cmdFarbeSpalten_Click(); });

    // ---- booking kinds: a press (any button) comes before the click ----
    for (int k = 0; k <= 8; ++k) {
        // A radio button sends clicked for the left mouse button only, so a right press would go
        // unnoticed without the filter. The filter also sees the press before the button handles
        // it, which gives the order that optBelArt_MouseDown and optBelArt_Click build on.
        optBelArt[std::size_t(k)]->installEventFilter(this);
        connect(optBelArt[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { optBelArt_Click(k); });
    }
    // These buttons keep their ApplyAn connection from above. The filter comes on top of it and
    // sees the raw events, whereas clicked arrives only once a click is complete.
    for (QRadioButton* b : optAbsender)
        b->installEventFilter(this);

    // ---- buttons ----
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    // With false the shown tab is saved; true would save tab 0 whichever tab is shown. The result
    // is not needed here: after a refused field the dialog is still open and Apply still enabled.
    // cmdOK_Click does use it, to decide whether the dialog may close.
    connect(cmdUebernehmen, &QPushButton::clicked, this, [this] { EinstellungenUebernehmen(false); });
    // The button's index is the page's index, so buttons and pages must stay in the same order.
    // The saving code uses the same numbers: 0 display, 1 colours, 2 texts, 3 rooms, 4 extra
    // columns.
    for (int i = 0; i < 5; ++i)
        connect(cmdTab[std::size_t(i)], &QPushButton::clicked, this, [this, i] { tabParameter->setCurrentIndex(i); });
    connect(cmdVerschieben, &QPushButton::clicked, this, [this] { cmdVerschieben_Click(); });
    connect(cmdMWSTAendern, &QPushButton::clicked, this, [this] { cmdMWSTAendern_Click(); });

    HilfeAllgemeinSetzen();
    HilfeRegisterSetzen();
}

// The help line's texts of the general tab.
void frmParameter::HilfeAllgemeinSetzen()
{
    Hilfe(Frame1, QStringLiteral("Stellt die Höhe der Kästchen für die Tage auf dem Bildschirm ein. Je kleiner der "
                                 "Wert desto mehr Zimmer können dargestellt werden."));
    Hilfe(Frame4, QStringLiteral("Stellt die Breite der Zeitleiste ein (Anzahl der Tage auf der Übersicht)."));
    Hilfe(Frame5, QStringLiteral("Legt den Wochentag fest, der auf der Übersicht eine Markierung erhält."));
    Hilfe(Frame6, QStringLiteral("Legt fest, für welches Zimmer in der Übersicht die Daten gelten sollen. 1 = "
                                 "oberstes Zimmer."));
    Hilfe(Frame7, QStringLiteral("Zimmer, die hier dieselbe Bezeichnung tragen, können in der "
                                 "Reservierungsbestätigung der Blockbuchung zusammengefasst werden (z.B. 3 "
                                 "Einzelzimmer mit Bad)"));
    // One text for both frames, so that the two column settings cannot drift apart in wording.
    const QString spalten = QStringLiteral("Legt fest in welcher Spalte Zusatzinformationen (z.B. Preisgruppen) des "
                                           "Zimmers in der Übersicht dargestellt werden sollen.");
    Hilfe(Frame8, spalten);
    Hilfe(Frame9, spalten);
    // The element type is spelled out because the controls are of different classes, and a bare
    // list in braces could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, fraRaeume, fraZeit, Label3, tab0, tab1, tab2, tab3, tab4})
        Hilfe(w, QString());

    Hilfe(fldAnzZimmer, QStringLiteral("Anzahl der zu verwaltenden Zimmer. Es wird automatisch ein Zimmer mehr "
                                       "angelegt, das für nicht fest gebuchte Reservierungen benötigt wird."));
    Hilfe(txtDarstellen, QStringLiteral("Anzahl der Zimmer, die auf der Übersicht zu sehen sein sollen. Die maximale "
                                        "Anzahl ist abhängig von der Auflösung und Größe des Bildschirms. Zu große "
                                        "Werte werden automatisch angepasst."));
    // The range is written out in the text, while ZahlfelderPruefen checks against
    // kGrenzeErsterTag. Whoever changes the limit must change this text as well. A field left
    // empty gets the default of that limit when the tab is saved.
    Hilfe(txtErsterTag, QStringLiteral("Einstellung für den Farbunterschied des ersten Tages einer Reservierung. Es "
                                       "können Werte zwischen 0 (gleiche Farbe) bis 255 (weiß) eingestellt werden."));
    const QString waescheBez = QStringLiteral("Wählen Sie hier aus, welche Wäsche Sie verwalten möchten. Die nötigen "
                                              "Wäschewechsel können dann automatisch berechnet werden.");
    Hilfe(txtWaesche1_Bez, waescheBez);
    Hilfe(txtWaesche2_Bez, waescheBez);
    // Both numbers are checked by ZahlfelderPruefen on every save of tabs 0, 1 and 2, not just
    // when the laundry was edited. A bad entry here can therefore refuse a save of the colours or
    // the texts.
    const QString waesche = QStringLiteral("Der nötige Wäschewechsel wird mit Hilfe dieser Angabe berechnet.");
    Hilfe(txtWaesche1, waesche);
    Hilfe(txtWaesche2, waesche);
    Hilfe(txtWaehrung, QStringLiteral("Legt die aktuelle Währung fest, die in den Ausdrucken verwendet wird."));
    Hilfe(txtMWST, QStringLiteral("Zeigt den derzeit gültigen Standardsteuersatz für Übernachtungen an. Zum Ändern "
                                  "betätigen Sie die Schaltfläche rechts."));
    Hilfe(chFruehstueck, QStringLiteral("Stellt ein, ob das Reservierungsformular bei neuen Reservierungen das "
                                        "Häkchen 'Frühstück' aktiviert."));
    Hilfe(chMittag, QStringLiteral("Stellt ein, ob das Reservierungsformular bei neuen Reservierungen das Häkchen "
                                   "'Mittag' aktiviert."));
    Hilfe(chAbend, QStringLiteral("Stellt ein, ob das Reservierungsformular bei neuen Reservierungen das Häkchen "
                                  "'Abend' aktiviert."));
    // The position in the array carries the meaning: 0 opens the reservation, 1 shows the menu.
    // Swapping the buttons would swap the texts.
    Hilfe(opMaus[0], QStringLiteral("Wählen Sie diese Option, wenn Sie mit der rechten Maustaste in der Übersicht "
                                    "die Reservierung öffnen möchten."));
    Hilfe(opMaus[1], QStringLiteral("Wählen Sie diese Option, wenn Sie mit der rechten Maustaste ein Menü anzeigen "
                                    "möchten, das es ermöglicht auch Rechnungen, Zahlungen etc. aufzurufen."));
    Hilfe(opZahlung[0], QStringLiteral("Wenn diese Option aktiv ist, wird der Status 'Bezahlt/Offen' in der "
                                       "Übersicht bei jeder Mausbewegung aktualisiert. Diese Einstellung kann vor "
                                       "allem im Netzwerk viel Zeit in Anspruch nehmen."));
    Hilfe(opZahlung[1], QStringLiteral("Wenn diese Option aktiv ist, wird der Status nur bei Bedarf angezeigt. Die "
                                       "Anzeige der Reservierungen in der Übersicht wird dadurch schneller."));
}

// The help line's texts of the colours, texts, rooms and extra-columns tabs.
void frmParameter::HilfeRegisterSetzen()
{
    // Colours tab.
    for (QRadioButton* b : optBelArt)
        Hilfe(b, QStringLiteral("Bezeichnung ändern mit der rechten Maustaste"));
    Hilfe(cmdAddTyp, QStringLiteral("Fügt eine Reservierungsart hinzu."));
    Hilfe(cmdSubTyp, QStringLiteral("Löscht die letzte Reservierungsart. Reservierungen, die in dieser Farbe angelegt "
                                    "wurden, bekommen die erste Farbe zugewiesen. Die Zuordnung geht nicht verloren."));
    Hilfe(cmdFarbeEinstellen[0], QStringLiteral("Ändert die Hintergrundfarbe der Übersicht."));
    Hilfe(fldColor[0], QStringLiteral("Kontrolle der Hintergrundfarbe der Übersicht. Zum Ändern klicken Sie auf die "
                                      "Schaltfläche rechts."));
    // Starts at 1 because index 0 got its own two texts above, and ends at 10, the last of the
    // eleven colour fields.
    for (std::size_t i = 1; i <= 10; ++i) {
        Hilfe(cmdFarbeEinstellen[i], QStringLiteral("Ändert die Hintergrundfarbe der Reservierungen."));
        Hilfe(fldColor[i], QStringLiteral("Kontrolle der Farbe für Reservierungen. Zum Ändern klicken Sie auf die "
                                          "Schaltfläche rechts."));
    }

    // Texts tab.
    Hilfe(fldAbsender1, QStringLiteral("Erste Zeile der eignen Anschrift"));
    Hilfe(fldAbsender2, QStringLiteral("Zweite Zeile der eignen Anschrift"));
    Hilfe(fldAbsender3, QStringLiteral("Straße der eignen Anschrift"));
    // The numbers in the names do not follow the order of an address: 3 is the street, 4 the bank
    // details and 5 the town. The texts are therefore set one by one and not in a loop.
    Hilfe(fldAbsender4, QStringLiteral("Eigene Bankverbindung. Die Bankverbindung erscheint im Fuß der Ausdrucke."));
    Hilfe(fldAbsender5, QStringLiteral("Ort der eignen Anschrift"));
    Hilfe(fldBrieftext, QStringLiteral("Text, der unterhalb der Rechnung stehen kann."));
    Hilfe(fldPLZ, QStringLiteral("Postleitzahl der eignen Anschrift"));
    Hilfe(fldTelefon, QStringLiteral("Eigene Telefonnummer"));
    Hilfe(fldFax, QStringLiteral("Eigene Faxnummer"));
    Hilfe(fldEmail, QStringLiteral("Eigene eMail Adresse"));
    Hilfe(fldInternet, QStringLiteral("Eigene Internetadresse"));
    Hilfe(txtSteuernummer,
          QStringLiteral("Eigene Steuernummer. Die Steuernummer erscheint im Fuß der Ausdrucke."));
    // When the texts tab is saved, an empty field is filled with the default from
    // kGrenzeDruckAnzahl, and any other entry must lie within that limit.
    Hilfe(fldDruckAnzahl, QStringLiteral("Bei Angeboten, Reservierungsbestätigungen oder Rechnungen kann hier die "
                                         "Anzahl der Ausdrucke festgelegt werden."));

    // Rooms tab.
    Hilfe(txtAlteZimmernummer, QStringLiteral("Zeigt die derzeit gültige Bezeichnung des Zimmers an. Zum Ändern "
                                              "füllen Sie das Feld 'Neue Bezeichnung'."));
    Hilfe(txtNeueZimmer, QStringLiteral("Tragen Sie hier die gewünschte Bezeichnung des Zimmers ein."));
    Hilfe(txtBemerkungen, QStringLiteral("Die Bemerkung wird in der Übersicht im Hilfefenster angezeigt. Außerdem "
                                         "kann sie auf den Rechnungen als Bezeichnung der Zimmer benutzt werden."));
    Hilfe(txtAnzahlG, QStringLiteral("Bei neuen Reservierungen wird die Anzahl der Gäste entsprechen den hier "
                                     "gemachten Angaben vorausgefüllt."));
    Hilfe(txtPreis, QStringLiteral("Bei neuen Reservierungen wird der hier angegebene Preis vorausgefüllt, wenn keine "
                                   "anderen Saisonpreise gelten."));
    Hilfe(txtFarbe1TEST, QStringLiteral("Kontrollfeld für die Auswahl der Zusatzspalten"));
    Hilfe(txtFarbe2TEST, QStringLiteral("Kontrollfeld für die Auswahl der Zusatzspalten"));
    // The dialog has two sets of record buttons with the same four texts. Those ending in BEZ or
    // Bez belong to the rooms tab, while cmdErster, cmdVoriger, cmdNaechsterDS and cmdLetzter
    // belong to the extra columns.
    Hilfe(cmdErsterBEZ, QStringLiteral("Springt zum ersten Datensatz"));
    Hilfe(cmdVorigerBEZ, QStringLiteral("Springt zum vorherigen Datensatz"));
    Hilfe(cmdNaechsterDSBez, QStringLiteral("Springt zum nächsten Datensatz"));
    Hilfe(cmdLetzterBez, QStringLiteral("Springt zum letzten Datensatz"));
    Hilfe(cmdSaisonpreise, QStringLiteral("Hier können Sie weitere Preise festlegen, die zu bestimmten Saisons "
                                          "gelten sollen."));
    Hilfe(cmdVerschieben, QStringLiteral("Ändert die Position eines Zimmers. Die Zielposition wird per Dialog "
                                         "abgefragt Die letzte Position kann nicht geändert werden."));
    // Despite its name this button is not part of the set around cmdErster. It saves and moves on
    // in the rooms tab, and cmdNaechsterZusatz does the same for the extra columns.
    Hilfe(cmdNaechster, QStringLiteral("Speichert die Änderungen und springt einen Datensatz weiter"));

    // Extra-columns tab.
    Hilfe(txtBeschriftung, QStringLiteral("Sie können drei Buchstaben benutzen um die Bedeutung des "
                                          "Spalteneintrags festzulegen (z.B. PG1 für Preisgruppe 1)"));
    Hilfe(txtBedeutung, QStringLiteral("Die Bedeutung der oben festgelegten Abkürzung wird in der Übersicht im "
                                       "Hilfefenster angezeigt."));
    Hilfe(fldColorZusatz, QStringLiteral("Kontrollfeld für die gewählte Farbe."));
    Hilfe(cmdErster, QStringLiteral("Springt zum ersten Datensatz"));
    Hilfe(cmdVoriger, QStringLiteral("Springt zum vorherigen Datensatz"));
    Hilfe(cmdNaechsterDS, QStringLiteral("Springt zum nächsten Datensatz"));
    Hilfe(cmdLetzter, QStringLiteral("Springt zum letzten Datensatz"));
    Hilfe(cmdNaechsterZusatz, QStringLiteral("Speichert die Änderungen und springt einen Datensatz weiter"));
    Hilfe(cmdNeu, QStringLiteral("Leert die Eingabefelder neue Daten aufzunehmen."));
    Hilfe(cmdLoeschen, QStringLiteral("Löscht den gewählten Eintrag."));
    Hilfe(cmdFarbeSpalten, QStringLiteral("Wählen Sie hier die Farbe für den Eintrag der Spalte aus."));
}

void frmParameter::optBelArt_Click(int Index)
{
    // There are nine kinds, 0 to 8. The casts to size_t below would turn a negative index into a
    // huge one, so it has to be stopped here.
    if (Index < 0 || Index > 8)
        return;
    // Choosing a kind is not an edit in itself. The Apply state is noted before the buttons are
    // touched and put back at the end: enabled by an earlier change it stays enabled, otherwise it
    // stays off.
    const bool aenderungen = cmdUebernehmen->isEnabled();
    // All nine are set, so exactly one ends up checked however the buttons are grouped. setChecked
    // does not send clicked, so this handler does not call itself again.
    for (int k = 0; k <= 8; ++k)
        optBelArt[std::size_t(k)]->setChecked(k == Index);
    GewaehlteBelegArt = Index;
    cmdUebernehmen->setEnabled(aenderungen);
}

void frmParameter::optBelArt_MouseDown(int Index, Qt::MouseButton Button)
{
    if (Index < 0 || Index > 8)
        return;
    // This runs during event handling, and Qt does not support exceptions passing through its
    // event loop. Errors from the database are therefore reported here.
    try {
        if (Button == Qt::RightButton) {
            // By this text some names have an effect beyond the label: number words, 'Angebot' and
            // 'Teilbelegt'. Renaming a kind can thus change how its reservations are treated.
            const QString frage =
                QStringLiteral("Bitte geben Sie eine Bezeichnung an:") + u'\n'
                + QStringLiteral("Die Bezeichnungen 'eins', 'zwei', 'drei' etc. ermöglichen die Übernahme als "
                                 "Personenzahl in die Reservierung.")
                + u'\n'
                + QStringLiteral("Die Bezeichnung 'Angebot' ermöglicht es, eine Reservierung als Angebot zu "
                                 "verwalten.")
                + u'\n'
                + QStringLiteral("Durch die Bezeichnung 'Teilbelegt' werden nicht voll belegte Zimmer in dieser "
                                 "Farbe gekennzeichnet.");
            // The input box takes its position in twips, while the dialog's own position is in
            // pixels, hence the conversion.
            const QPoint ecke(pixelsToTwipsX(x()), pixelsToTwipsY(y()));
            // A refused answer leads back to the question. The loop ends in two ways, with a blank
            // answer or with an accepted name.
            for (;;) {
                const QString antwort = InputBox(frage, QStringLiteral("Neuer Belegungstyp"), QString(), ecke);
                // An answer of nothing but spaces counts as blank too and leaves the old name in
                // place.
                if (antwort.trimmed().isEmpty())
                    break;
                // The characters are looked for in the whole answer, before it is cut.
                // "abcdefghijklm;" is refused although the semicolon, in 14th place, would have
                // been cut off. Only the first hit is reported, so "a~b;" brings the message about
                // the semicolon.
                QString meldung;
                if (antwort.contains(u';'))
                    meldung = QStringLiteral("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'.");
                else if (antwort.contains(u'~'))
                    meldung = QStringLiteral("Bitte verwenden Sie in der Bezeichnung keine Tilde '~'.");
                else if (antwort.contains(u'\''))
                    meldung = QStringLiteral("Bitte verwenden Sie in der Bezeichnung kein Hochkomma '''.");
                if (!meldung.isEmpty()) {
                    MsgBox(meldung);
                    continue;
                }
                // Cutting comes first and trimming second, so that no space is left at the end:
                // "Teilbelegt  neu" is cut to "Teilbelegt" with two spaces and trimmed to
                // "Teilbelegt". The comparison below uses the shortened name, because two long
                // names may differ only after the 12th character.
                const QString name = antwort.left(12).trimmed();
                // Two kinds of one name cannot be told apart (the one named
                // "Angebot" marks offers).
                bool vergeben = false;
                // The kind's own button is skipped, so its name may be entered again or changed in
                // case only. For the others case does not count: "angebot" is refused if another
                // kind is called "Angebot". Buttons that are not visible are compared as well.
                for (std::size_t k = 0; k < optBelArt.size(); ++k)
                    if (int(k) != Index && optBelArt[k]
                        && optBelArt[k]->text().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                        vergeben = true;
                if (vergeben) {
                    MsgBox(QStringLiteral("Die Bezeichnung '%1' trägt schon eine andere Belegungsart. Bitte wählen "
                                          "Sie eine andere Bezeichnung.")
                               .arg(name),
                           MsgIcon::Exclamation);
                    continue;
                }
                optBelArt[std::size_t(Index)]->setText(name);
                // The name is written at once and not with the next Apply, and cmdAbbrechen_Click
                // does not take it back.
                BelegungsartNameSchreiben(Arbeitsdatenbank(), Index, name);
                // Reached only when the write has returned without an exception, so the rest of
                // the program does not learn of a name that was refused.
                BelegungsartNameGespeichert(Index, name);
                break;
            }
        }
        // Runs after a press of any mouse button, also when the question was left blank, but not
        // after an exception. On a left click optBelArt_Click follows, reads the Apply state left
        // here and restores it, so the mark survives the click.
        ApplyAn();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
