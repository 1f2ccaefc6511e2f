// The arrow editor and shape editor dialogs: keyboard, grid menu, mode buttons, fields,
// predefined figures, Default, Cancel and OK, on the real host core.
#include "fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "settings/figures.h"
#include "ui/editors/editor_dialogs.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field_commands.h"
#include "ui/toolkit/windows.h"

namespace edtest {
namespace {

using zor::EditorKind;

// The accessors ask for the dialog on every call, so a test that loads the dialogs a second time
// works with the new ones.
class DialogsTest : public EditorHostTest {
  protected:
    const zor::EditorWidgets& arrowWidgets() { return zor::arrowEditorDialog()->widgets(); }
    const zor::EditorWidgets& shapeWidgets() { return zor::shapeEditorDialog()->widgets(); }
    QWidget* arrowWindow() { return zor::arrowEditorDialog()->window(); }
    QWidget* shapeWindow() { return zor::shapeEditorDialog()->window(); }
    template <typename T = QWidget> T* child(QWidget* window, const char* name) {
        return window->findChild<T*>(name);
    }
    // Presses the button through Qt's click(), which does nothing on a disabled button. A missing
    // name ends this helper with a failure, but the test body goes on after it.
    void click(QWidget* window, const char* name) {
        auto* button = child<QAbstractButton>(window, name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(DialogsTest, LoadingRegistersAndInitialisesBothEditors) {
    ASSERT_EQ(control("GdialogueEDI"), arrowWindow());
    ASSERT_EQ(control("GdialogueFOR"), shapeWindow());
    EXPECT_EQ(arrowWindow()->objectName(), "EDIdialogue");
    EXPECT_EQ(shapeWindow()->objectName(), "FORdialogue");
    for (const char* name :
         {"GediOKbouton", "GediPositionX", "GediPositionY", "GediNumeroDuPoint",
          "GediNombreDePoints", "GediSelectPointControle", "GediSelectTangenteIn",
          "GediSelectTangenteOut", "GediSelectDebutTrait", "GediArrondiOuNon",
          "GediDessinEchelleUn", "GediDessinEnGrand", "GforOKbouton", "GforPositionX",
          "GforDessinEnGrand", "GforDessinEchelleUn", "GforArrondiOuNon"})
        EXPECT_NE(control(name), nullptr) << name;
    EXPECT_EQ(arrowWindow()->windowTitle(), "Arrow editor (QOR-Rovavu).");
    EXPECT_EQ(shapeWindow()->windowTitle(), "Shape editor (QOR-Rovavu)");
    EXPECT_EQ(qobject_cast<QLabel*>(control("GediNombreDePoints"))->text(), "6 points.");
    EXPECT_EQ(qobject_cast<QLabel*>(control("GforNombreDePoints"))->text(), "2 points.");
    EXPECT_EQ(arrowWidgets().number->count(), 6);
    EXPECT_EQ(tk::state(child(arrowWindow(), "EDIflecheOuverte")), 1); // closed
    EXPECT_EQ(tk::state(child(arrowWindow(), "EDIflechePleine")), 0);  // solid
    // State 0 marks the chosen button here: the arrow tool is active and the pen is not. The
    // corner buttons of the shape editor work the other way, with 1 for a corner that is on.
    EXPECT_EQ(tk::state(arrowWidgets().toolArrow), 0);
    EXPECT_EQ(tk::state(arrowWidgets().toolPen), 1);
    EXPECT_EQ(tk::state(control("GediSelectPointControle")), 0);
    EXPECT_EQ(tk::state(control("GediSelectDebutTrait")), 1);
    EXPECT_EQ(control("GediArrondiOuNon")->toolTip(),
              "Transform the selected point into a round point."); // point 0 is an angle point
    EXPECT_EQ(arrowWidgets().symmetry->toolTip(), "Independent movement of points.");
}

TEST_F(DialogsTest, GridMenu) {
    QComboBox* grid = arrowWidgets().grid;
    EXPECT_EQ(grid->itemText(2), "Grid spacing =\t20 pts");
    EXPECT_EQ(grid->itemText(6), "Hide grid");
    EXPECT_EQ(grid->currentIndex(), 2);
    // Item 3 picks a spacing, while items 6 and 7 are switches: 6 shows or hides the grid and
    // changes its own wording, 7 toggles magnetism and its check mark. After a switch the menu is
    // back on the spacing in force, index 3.
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(3);
    EXPECT_EQ(zor::editeurFleche.PasGrilleEditProv, 50);
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(6);
    EXPECT_EQ(grid->itemText(6), "Show grid");
    EXPECT_FALSE(zor::editeurFleche.GrilleAffichee);
    EXPECT_EQ(grid->currentIndex(), 3);
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(7);
    EXPECT_FALSE(zor::editeurFleche.GrilleMagnetique);
    EXPECT_EQ(grid->itemData(7, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(grid->currentIndex(), 3);
}

TEST_F(DialogsTest, KeyboardInTheFields) {
    for (const zor::EditorWidgets* w : {&arrowWidgets(), &shapeWidgets()}) {
        const int last = zor::pointCount(zor::editor(w->kind).fig) - 1;
        // Down from point 0 wraps round to the last point, 5 for the arrowhead and 1 for the
        // corner figure, and Up from there wraps back to 0. The editor's selection moves along
        // with the number shown.
        EXPECT_TRUE(tk::sendFieldCommand(w->number, "moveDown:"));
        EXPECT_EQ(tk::fieldText(w->number), QString::number(last));
        EXPECT_EQ(*zor::editor(w->kind).selection, last);
        EXPECT_TRUE(tk::sendFieldCommand(w->number, "moveUp:"));
        EXPECT_EQ(tk::fieldText(w->number), "0");
        EXPECT_EQ(*zor::editor(w->kind).selection, 0);

        w->x->setText("1,5");
        // The cursor is put between the 1 and the comma, where a move would be noticed. The X
        // field takes the Up command, as the returned true tells, and changes neither text nor
        // cursor.
        w->x->setCursorPosition(1);
        EXPECT_TRUE(tk::sendFieldCommand(w->x, "moveUp:"));
        EXPECT_EQ(w->x->text(), "1,5");
        EXPECT_EQ(w->x->cursorPosition(), 1);

        w->y->setText("3");
        // Tab leads from X to Y and from Y to the number, and Shift-Tab leads from X to the number
        // as well. The field that is entered has its content selected, which is what the checks
        // look at.
        EXPECT_TRUE(tk::sendFieldCommand(w->x, "insertTab:"));
        EXPECT_EQ(w->y->selectedText(), "3");
        EXPECT_TRUE(tk::sendFieldCommand(w->y, "insertTab:"));
        EXPECT_EQ(w->number->lineEdit()->selectedText(), "0");
        EXPECT_TRUE(tk::sendFieldCommand(w->x, "insertBacktab:"));
        EXPECT_EQ(w->number->lineEdit()->selectedText(), "0");
    }
}

TEST_F(DialogsTest, PointNumberComesBackIntoRangeAndModesSelectOnePoint) {
    const zor::EditorWidgets& w = arrowWidgets();
    // Six points give the numbers 0 to 5, so 17 comes down to 5, -4 comes up to 0 and 3 is
    // accepted. The last pair leaves point 3 selected for the checks that follow.
    for (auto [typed, shown] : {std::pair{"17", "5"}, std::pair{"-4", "0"}, std::pair{"3", "3"}}) {
        tk::setFieldText(w.number, typed);
        zor::arrowEditorDialog()->EDInumeroDuPointCBP();
        EXPECT_EQ(tk::fieldText(w.number), shown) << typed;
    }
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 3);
    zor::arrowEditorDialog()->EDIselectTangenteOutCBP();
    // PtCliqueEdit holds the point number plus an offset for the part selected: 400 for the
    // outgoing handle and 200 for the incoming one. The outgoing handle of point 3 is therefore
    // 403.
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 403);
    EXPECT_EQ(tk::state(control("GediSelectTangenteOut")), 0);
    EXPECT_EQ(tk::state(control("GediSelectPointControle")), 1);
    zor::arrowEditorDialog()->EDIselectDebutTraitCBP();
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, zor::kSelectPoleStart);
    EXPECT_FALSE(w.number->isEnabled());
    EXPECT_EQ(w.x->text(), "2");
    // Point 3 is not remembered while the pole start is selected, so this mode button takes the
    // incoming handle of point 0, which is 200 + 0.
    zor::arrowEditorDialog()->EDIselectTangenteInCBP();
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 200);
    EXPECT_TRUE(w.number->isEnabled());

    // After the pen's hovering nothing is selected: a mode button takes point 0.
    zor::editeurFleche.PtCliqueEdit = zor::kSelectNothing;
    zor::arrowEditorDialog()->EDIselectTangenteOutCBP();
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 400);
    EXPECT_EQ(tk::fieldText(w.number), "0");
}

// Return in X or Y moves the selected point and, as in every dialog, presses OK; leaving the
// field after typing moves it too and keeps the dialog open.
TEST_F(DialogsTest, TypedPositions) {
    const zor::EditorWidgets& w = arrowWidgets();
    zor::arrowEditorDialog()->EDIselectPointControleCBP();
    tk::setFieldText(w.number, "1");
    zor::arrowEditorDialog()->EDInumeroDuPointCBP();
    tk::makeKeyAndOrderFront(arrowWindow());
    w.x->selectAll();
    // insert() marks the field as modified, as typing does, whereas setText() would clear that
    // mark. The comma is read as the decimal sign, so the point goes to 2.5.
    w.x->insert("2,5");
    QTest::keyClick(w.x, Qt::Key_Return);
    Pt p = figure(EditorKind::Arrow)[1];
    EXPECT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.inH, 2.5f + 3.6f);    // the handle keeps its offset
    EXPECT_TRUE(arrowWindow()->isHidden()); // Return pressed OK

    tk::makeKeyAndOrderFront(arrowWindow());
    w.y->setFocus();
    w.y->selectAll();
    // 1e999 is beyond the range of a double. The coordinate must stay finite and is limited to
    // 1000.
    w.y->insert("1e999");
    w.x->setFocus(); // leaving the field
    p = figure(EditorKind::Arrow)[1];
    EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_EQ(p.y, 1000);
    EXPECT_FALSE(arrowWindow()->isHidden());

    // With nothing selected, Return has no point to move, so point 1 keeps 2.5 instead of taking
    // 7.
    zor::editeurFleche.PtCliqueEdit = zor::kSelectNothing;
    w.x->selectAll();
    w.x->insert("7");
    QTest::keyClick(w.x, Qt::Key_Return);
    EXPECT_EQ(figure(EditorKind::Arrow)[1].x, 2.5f);
}

TEST_F(DialogsTest, PredefinedFigures) {
    // The figure is made open and hollow, against its initial state, to show that a predefined
    // figure leaves these two flags alone. It does replace the points and the pole start, and it
    // puts the selection back on point 0.
    zor::editeurFleche.FlagFlecheEditableFermeeProv = false;
    zor::editeurFleche.FlagFlecheEditableCreuseProv = true;
    zor::editeurFleche.PtCliqueEdit = 203;
    click(arrowWindow(), "EDIpredefinieTrois");
    EXPECT_EQ(figure(EditorKind::Arrow).size(), 4u);
    const zor::PointF start = zor::editeurFleche.DebutTraitEditableSegmentProv;
    EXPECT_TRUE(samePoint(start.h, start.v, 11, 0));
    const Pt p1 = figure(EditorKind::Arrow)[1];
    EXPECT_TRUE(samePoint(p1.inH, p1.inV, 16, -2.5f));
    EXPECT_TRUE(samePoint(p1.outH, p1.outV, 14, -2.5f));
    EXPECT_FALSE(zor::editeurFleche.FlagFlecheEditableFermeeProv);
    EXPECT_TRUE(zor::editeurFleche.FlagFlecheEditableCreuseProv);
    EXPECT_EQ(zor::editeurFleche.PtCliqueEdit, 0);
    EXPECT_EQ(arrowWidgets().number->count(), 4);
    EXPECT_EQ(qobject_cast<QLabel*>(control("GediNombreDePoints"))->text(), "4 points.");

    ASSERT_FALSE(zor::editeurForme.SymetriEditeurProvArrondi);
    click(shapeWindow(), "FORpredefinieCinq");
    EXPECT_EQ(figure(EditorKind::Shape).size(), 9u);
    EXPECT_TRUE(zor::editeurForme.SymetriEditeurProvArrondi);
    EXPECT_EQ(tk::state(shapeWidgets().symmetry), 1);
    EXPECT_EQ(shapeWidgets().symmetry->toolTip(), "Symmetrical movement of points.");
}

TEST_F(DialogsTest, ShapeDefaultTurnsEveryCornerOn) {
    zor::settings.CoinHD = false;
    zor::settings.CoinBG = false;
    // FORinitDialogue() takes the settings into the working copy, which is how the two corners
    // switched off above reach the dialog.
    zor::shapeEditorDialog()->FORinitDialogue();
    EXPECT_EQ(tk::state(child(shapeWindow(), "FORcoinHD")), 0);
    // Figure and spacing are changed first so that Default has something to undo: it goes back to
    // two points and a spacing of 20.
    click(shapeWindow(), "FORpredefinieTrois");
    zor::shapeEditorDialog()->FORlisteGrilleCBP(4);
    click(shapeWindow(), "FORdefautBT");
    EXPECT_EQ(figure(EditorKind::Shape).size(), 2u);
    for (const char* corner : {"FORcoinHG", "FORcoinHD", "FORcoinBG", "FORcoinBD"})
        EXPECT_EQ(tk::state(child(shapeWindow(), corner)), 1) << corner;
    EXPECT_TRUE(zor::editeurForme.CoinHDProv && zor::editeurForme.CoinBGProv);
    EXPECT_EQ(zor::editeurForme.PasGrilleArrondiProv, 20);
    EXPECT_FALSE(zor::settings.CoinHD); // only the working copy
}

TEST_F(DialogsTest, CancelReopensOnTheCommittedFigure) {
    // Figure, spacing, grid display, magnetism, tool and selection are all changed, so that Cancel
    // has each of them to put back.
    click(arrowWindow(), "EDIpredefinieDeux");
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(4);
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(6);
    zor::arrowEditorDialog()->EDIlisteGrilleCBP(7);
    click(arrowWindow(), "EDIoutilPlume");
    zor::editeurFleche.PtCliqueEdit = 5;
    tk::makeKeyAndOrderFront(arrowWindow());
    click(arrowWindow(), "EDIannulerBT");
    EXPECT_TRUE(arrowWindow()->isHidden());
    const zor::ArrowEditorState& e = zor::editeurFleche;
    EXPECT_EQ(e.NbPtsFlecheProv, 6);
    EXPECT_EQ(e.PtsFlecheEditInHProv[1], zor::settings.PtsFlecheEditInHDefaut[1]);
    EXPECT_EQ(e.PasGrilleEditProv, 20);
    EXPECT_TRUE(e.GrilleAffichee);
    EXPECT_TRUE(e.GrilleMagnetique);
    EXPECT_EQ(e.OutilEditeur, zor::kToolArrow);
    EXPECT_EQ(e.PtCliqueEdit, 0);
    EXPECT_EQ(arrowWidgets().grid->itemText(6), "Hide grid");
}

TEST_F(DialogsTest, EscapeIsCancel) {
    click(shapeWindow(), "FORpredefinieSix");
    // runModal() does not return until the dialog is closed, so the key press is queued beforehand
    // and the zero timer fires inside the modal loop.
    QTimer::singleShot(0, [&] { QTest::keyClick(shapeWindow(), Qt::Key_Escape); });
    tk::runModal(shapeWindow());
    EXPECT_TRUE(shapeWindow()->isHidden());
    EXPECT_EQ(figure(EditorKind::Shape).size(), 2u);
    EXPECT_EQ(zor::settings.NbPtsArrondiDefaut, 2);
}

TEST_F(DialogsTest, OkStoresTheArrowheadAndLoadsItOnlyWhenCustomIsCurrent) {
    zor::settings.FlechesPoints = true;
    zor::settings.AnglePointe2 = 17;
    zor::settings.NumeroFleche = zor::kFigureTriangleOrSquare;
    // Puts a three-point arrowhead in use. The custom arrowhead that the editor works on has its
    // own count, NbPtsFlecheEditDefaut.
    zor::PointesParDefaut(2, suites_.realMath);
    ASSERT_EQ(zor::settings.NbPtsFleche, 3);

    click(arrowWindow(), "EDIpredefinieDeux");
    // OK ends the modal session it runs in.
    QTimer::singleShot(0, [&] { click(arrowWindow(), "EDIokBT"); });
    tk::runModal(arrowWindow());
    EXPECT_TRUE(arrowWindow()->isHidden());
    // The ten points of figure 2 go to the custom arrowhead and to the preferences. The arrowhead
    // in use stays at three points because NumeroFleche does not select the custom one.
    EXPECT_EQ(zor::settings.NbPtsFlecheEditDefaut, 10);
    EXPECT_EQ(zor::settings.NbPtsFleche, 3);
    int32_t stored = 0;
    ASSERT_EQ(suites_.preference->GetIntegerPreference("QOREtiq", "NbPtsFlEdit", &stored),
              ai::kNoErr);
    EXPECT_EQ(stored, 10);

    zor::settings.NumeroFleche = zor::kFigureCustomOrHollowSquare;
    click(arrowWindow(), "EDIpredefinieQuatre");
    click(arrowWindow(), "EDIokBT");
    // The count was three before as well, so it cannot prove the loading; the pole start at 12 and
    // the handle at 11 do.
    EXPECT_EQ(zor::settings.NbPtsFleche, 3); // figure 4 has three points
    EXPECT_EQ(zor::settings.DebutTraitSegment.h, 12);
    EXPECT_EQ(zor::settings.PtsFlecheInH[1], 11);
}

TEST_F(DialogsTest, OkAndCancelRememberTheWindowFrame) {
    tk::Frame arrowFrame, shapeFrame;
    // Loads the dialogs again, this time with places for their frames. OK and Cancel write the
    // window's frame there, so both variables must still exist when the buttons are clicked.
    zor::loadEditorDialogs({&arrowFrame, &shapeFrame, nullptr});
    tk::makeKeyAndOrderFront(arrowWindow());
    tk::setFrame(arrowWindow(), {120, 140, 510, 443});
    const tk::Frame shown = tk::frame(arrowWindow());
    click(arrowWindow(), "EDIokBT");
    EXPECT_EQ(arrowFrame, shown);
    tk::makeKeyAndOrderFront(shapeWindow());
    const tk::Frame shapeShown = tk::frame(shapeWindow());
    click(shapeWindow(), "FORannulerBT");
    EXPECT_EQ(shapeFrame, shapeShown);
}

TEST_F(DialogsTest, ShapeOkCommitsTheCornerFigureAndItsCorners) {
    click(shapeWindow(), "FORpredefinieDeux");
    click(shapeWindow(), "FORcoinBD");
    click(shapeWindow(), "FORokBT");
    EXPECT_EQ(zor::settings.NbPtsArrondiDefaut, 3);
    EXPECT_FALSE(zor::settings.CoinBD);
    EXPECT_TRUE(zor::settings.SymetriEditeurArrondi);
    // Starts as the opposite of the expected value, so the false must come from the preference.
    bool stored = true;
    ASSERT_EQ(suites_.preference->GetBooleanPreference("QOREtiq", "CoinBD", &stored), ai::kNoErr);
    EXPECT_FALSE(stored);
}

} // namespace
} // namespace edtest
