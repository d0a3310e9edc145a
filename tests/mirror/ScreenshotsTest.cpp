// Pictures of the main window for review, into <build>/screenshots/: not connected, and
// connected to a simulated chronometer of each edition while a run goes on.
#include "MirrorFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <filesystem>
#include <sstream>

#include "ZtModeles.h"

using namespace miroir;

namespace {

// English texts of the places of the main window, for a window that reads as it will;
// the language files replace them where they exist.
void TextesAnglais(int Langue = 0) {
    // Each pair gives a slot of Q86TxtLabelG and its English text; the two empty texts leave the
    // series and round labels blank.
    const std::pair<int, const char*> labels[] = {{Q86_LABEL_CONNEXION, "Connect"},
                                                  {Q86_LABEL_ANALYSE_COURSE, "Race"},
                                                  {Q86_LABEL_PREFERENCES, "Preferences"},
                                                  {Q86_LABEL_MANUEL, "Manual"},
                                                  {Q86_LABEL_A_PROPOS, "About"},
                                                  {Q86_LABEL_QUITTER, "Quit"},
                                                  {Q86_LABEL_TELECHARGER, "Download"},
                                                  {Q86_LABEL_ENREGISTRER, "Save"},
                                                  {Q86_LABEL_CHARGER, "Load"},
                                                  {Q86_LABEL_IMPRIMER, "Print"},
                                                  {Q86_LABEL_EFFACER, "Clear"},
                                                  {Q86_LABEL_INVALIDE, "Invalid"},
                                                  {Q86_LABEL_DOUTEUX, "Doubtful"},
                                                  {Q86_LABEL_VALIDE, "Valid"},
                                                  {Q86_LABEL_NUMERO_SERIE, "Serial N\xB0"},
                                                  {Q86_LABEL_MODE, "Mode"},
                                                  {Q86_LABEL_SERIE, ""},
                                                  {Q86_LABEL_MANCHE, ""},
                                                  {Q86_LABEL_TEMPS, "Time"}};
    // The "%s" format copies at most the slot's size less one and always ends the text, so a text
    // longer than its slot is cut short instead of running past it.
    for (const auto& [i, t] : labels)
        std::snprintf(Q86TxtLabelG[i], sizeof Q86TxtLabelG[i], "%s", t);
    const std::pair<int, const char*> reglages[] = {{Q86_LABSET_MODE, "Mode"},
                                                    {Q86_LABSET_MODES_STANDARD, "- Modes -"},
                                                    {Q86_LABSET_MODES_SPORT, "- Sport -"},
                                                    {Q86_LABSET_SYNCHRONISATION, "Clock"},
                                                    {Q86_LABSET_ETAT, "Status"},
                                                    {Q86_LABSET_PARAMETRES, "Parameters"}};
    for (const auto& [i, t] : reglages)
        std::snprintf(Q86TxtLabSetG[i], sizeof Q86TxtLabSetG[i], "%s", t);
    // GenChargerTextes runs for every language, but labels and messages load only when that
    // language's labels file exists; otherwise the English texts above stay in place.
    GenChargerTextes(Langue);
    const std::string Fichier =
        std::string("Texts/Q86_Labels_") + GenCodeLangue(Langue) + ".gentxt";
    if (std::filesystem::exists(Fichier)) {
        Q86ChargerLabels(Langue);
        Q86ChargerMessages(Langue);
    }
}

// Width a text takes in a widget's font, its widest line for several lines.
int Largeur(QWidget* w, const QString& Texte) {
    // Each line is measured on its own and the widest is kept, because a text of several lines
    // needs only the room of its longest line; "Race\nPreferences" needs the width of
    // "Preferences".
    QFontMetrics fm(w->font());
    int l = 0;
    for (const QString& ligne : Texte.split('\n'))
        l = std::max(l, fm.horizontalAdvance(ligne));
    return l;
}

void Photo(const std::string& Nom) {
    // Pending drawing is processed before the grab, so the picture shows the window as it was last
    // set.
    ProcessDrawEvents();
    PlatUiTestPanel(Q86FIhmG)->grab().save(DossierPhotos() + "/mirror-" +
                                           QString::fromStdString(Nom) + ".png");
}

class Photos : public Miroir {
  protected:
    // The English texts are set before Q86FenTraduire, which puts them on the window, and
    // Q86InitAff then starts the display.
    void SetUp() override {
        Miroir::SetUp();
        TextesAnglais();
        Q86FenTraduire();
        Q86InitAff(1, 1);
    }
};

TEST_F(Photos, MainWindowNotConnected) {
    Q86AffDisplay();
    Photo("offline");
}

TEST_F(Photos, MainWindowInEachEdition) {
    const char* const editions[] = {"JUMPING", "WINTER",    "CIRCUIT",  "INDUSTRY",
                                    "RALLY",   "ATHLETICS", "SWIMMING", "PILOT"};
    for (const char* e : editions) {
        SCOPED_TRACE(e);
        // The run state is cleared for each edition, so a state or lit input left by the previous
        // edition cannot satisfy the waits below.
        std::memset(&ZtQ86CrG, 0, sizeof ZtQ86CrG);
        ASSERT_TRUE(ConnecterEdition(e));
        // A sport mode running (INDUSTRY A shows decimal minutes, PILOT has no C), two
        // inputs lit, three results in the list.
        int Mode = ZT_MODE_C;
        if (ZtComG.Edition == ZT_EDITION_PILOT) Mode = ZT_MODE_B;
        if (ZtComG.Edition == ZT_EDITION_INDUSTRY) Mode = ZT_MODE_A;
        // For a mode value m the message reads "&E m02". The wait ends only when the run state is
        // 0x02 and the received mode is m.
        ASSERT_TRUE(Recevoir("&E " + std::to_string(Mode) + "02",
                             [Mode] { return ZtQ86CrG.Etat == 0x02 && ZtComG.Mode == Mode; }));
        EXPECT_EQ(Valeur(FQ86_MODE), Mode);
        // The wait ends once input 3 shows as lit.
        ASSERT_TRUE(Recevoir("&S 009", [] { return ZtQ86CrG.Entrees[3] != 0; }));
        // Result n gets number n and a time that grows with n; n = 2 gives {0, 2, 24, 24690, 0}.
        // Each result goes into the list and into the display.
        for (int n = 1; n <= 3; ++n) {
            ZtChrChrono r{};
            r.Num = n;
            r.NumTemps = n;
            r.Type = '-';
            r.Etat = 'R';
            r.Canal[0] = '0';
            r.Canal[1] = '1';
            r.Temps = {0, n, 10 * n + 4, 12345 * n, 0};
            ZtChrAjouter(&r, 1);
            Q86InsererCrDisplay(&r);
        }
        EXPECT_TRUE(Visible(FQ86_DSP_ETAT));
        EXPECT_EQ(Valeur(FQ86_IM_FOND), ZtComG.Edition);
        Photo(std::string("connected-") + e);
        // The chronometer is stopped and the list is emptied and redrawn, so the next edition
        // starts without these results.
        chrono_.Arreter();
        ChrG.Nb = 0;
        ZtChrAfficher();
    }
}

// In each language the texts the window shows fit their controls: the settings openers,
// the name line, the run state label, the run header labels and every mode of the ring.
TEST_F(Photos, TextsOfEachLanguageFitTheirControls) {
    // One connection and one running mode serve all four languages; only the texts change between
    // passes.
    ASSERT_TRUE(ConnecterEdition("ATHLETICS"));
    ASSERT_TRUE(Recevoir("&E 502", [] { return ZtQ86CrG.Etat == 0x02; }));
    for (int l = 0; l < 4; ++l) {
        SCOPED_TRACE(GenCodeLangue(l));
        // The language is set before the texts load and the window is translated and redrawn, so
        // every control shows that language's texts when it is measured.
        Q86G.Langue = static_cast<uint8_t>(l);
        TextesAnglais(l);
        Q86FenTraduire();
        Q86InitAff(0, 1);
        Q86AffDisplay();
        std::ostringstream trop;
        // Each text that is too wide is written into trop instead of failing at once, so a single
        // failure lists every text of the language that does not fit.
        auto verifier = [&](int Ctrl, const QString& Texte, int Place) {
            QWidget* w = PlatUiTestCtrl(Q86FIhmG, Ctrl);
            if (Largeur(w, Texte) > Place)
                trop << "control " << Ctrl << " \"" << Texte.toStdString() << "\" "
                     << Largeur(w, Texte) << " > " << Place << "; ";
        };
        for (int c : {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM}) {
            auto* b = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(Q86FIhmG, c));
            // A button's text must fit in 8 pixels less than the button's width.
            verifier(c, b->text(), b->width() - 8);
        }
        for (int c : {FQ86_NOM, FQ86_DSP_LAB_ETAT, FQ86_DSP_MODE, FQ86_ST}) {
            auto* t = qobject_cast<QLabel*>(PlatUiTestCtrl(Q86FIhmG, c));
            verifier(c, t->text(), t->width());
        }
        auto* m = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(Q86FIhmG, FQ86_MLABEL));
        // The label block is measured against its viewport, less 8 pixels, not against the whole
        // control.
        verifier(FQ86_MLABEL, m->toPlainText(), m->viewport()->width() - 8);
        auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(Q86FIhmG, FQ86_MODE));
        // The text field of the closed ring, its arrow left out.
        QStyleOptionComboBox opt;
        // The style options describe a closed ring that is not editable. Every item is checked
        // against its text field, not only the item on show, because any mode can become the
        // current one.
        opt.initFrom(cb);
        opt.editable = false;
        const int champ =
            cb->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb)
                .width();
        for (int i = 0; i < cb->count(); ++i)
            verifier(FQ86_MODE, cb->itemText(i), champ);
        EXPECT_EQ(trop.str(), "");
        // A picture is taken for each language and named by its code.
        Photo(std::string("language-") + GenCodeLangue(l));
    }
}

} // namespace
