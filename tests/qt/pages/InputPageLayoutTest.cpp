// Layout of the thirteen pages and the main window with the sample case loaded: every caption a control can
// show fits its control (statics, buttons, check boxes, radios, group titles and every item of a combo, also
// the texts a page sets at run time as its radios and kinds are chosen), no two controls overlap, and the
// page renders. With VORLIK_PAGE_SHOTS set to a folder the renders are saved there as PNG for a person to
// look at.
#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "InputPageTestSupport.h"
#include "app/window/VorlikDlg.h"
#include "figures/ToughnessGraph.h"
#include "pages/FigurePanel.h"
#include "pages/ToughnessDlgPage.h"

namespace vorlik::test {
namespace {

struct PageCase {
    const char* name;
    int id;
    bool bwr = false;  // the BWR sample case, whose crack page shows the outer kinds and the note enabled
};

const PageCase kPages[] = {
    {"general", 101},      {"plant", 102},    {"material", 103},  {"event", 104},
    {"operation", 105},    {"weld", 106},     {"crack", 107},     {"crack-bwr", 107, true},
    {"chemical", 108},     {"neutron", 109},  {"rtemperature", 110}, {"toughness", 111},
    {"option", 112},       {"post", 120},
};

// A caption and the room its control gives it, in pixels.
struct Fit {
    QString text;
    int needed = 0;
    int offered = 0;
};

// Each caption the control shows, against the room it has: a static's whole text on one line of its
// contents, a button's text inside its frame, a check box or radio with its indicator, a group's title, and
// every item of a combo in the field beside its arrow.
std::vector<Fit> CaptionFits(const QWidget* w) {
    std::vector<Fit> fits;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty()) return fits;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        for (const QString& line : label->text().split(QChar('\n'))) {
            fits.push_back({line, metrics.horizontalAdvance(line), room.width()});
        }
        // All lines one above the other, without wrapping.
        const int lines = static_cast<int>(label->text().count(QChar('\n'))) + 1;
        fits.push_back({label->text() + " (height)", lines * metrics.height(), room.height()});
        return fits;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        fits.push_back({qobject_cast<const QAbstractButton*>(w)->text(), w->sizeHint().width(), w->width()});
        return fits;
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        fits.push_back({button->text(), button->fontMetrics().horizontalAdvance(button->text()), room.width()});
        return fits;
    }
    if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        fits.push_back({group->title(), group->fontMetrics().horizontalAdvance(group->title()) + 16, group->width()});
        return fits;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                           combo);
        // The item text is drawn one pixel inside the field on either side.
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            fits.push_back({item, combo->fontMetrics().horizontalAdvance(item), field.width() - 2});
        }
    }
    return fits;
}

bool IsControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTreeWidget*>(w) || dynamic_cast<const FigurePanel*>(w) ||
           (qobject_cast<const QLabel*>(w) && !qobject_cast<const QLabel*>(w)->text().isEmpty());
}

// Every visible direct child of `parent` shows its captions whole and lies inside it.
void ExpectCaptionsFit(const QWidget& parent, const std::string& state) {
    for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        for (const Fit& fit : CaptionFits(w)) {
            EXPECT_LE(fit.needed, fit.offered) << state << ": " << S(w->objectName()) << " \"" << S(fit.text) << "\"";
        }
        EXPECT_TRUE(parent.rect().contains(w->geometry()))
            << state << ": " << S(w->objectName()) << " " << w->metaObject()->className() << " " << w->x() << ","
            << w->y() << " " << w->width() << "x" << w->height() << " in " << parent.width() << "x" << parent.height();
    }
}

void ExpectNoOverlap(const QWidget& parent) {
    std::vector<QWidget*> controls;
    for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && IsControl(w)) controls.push_back(w);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << S(controls[i]->objectName()) << " and " << S(controls[j]->objectName());
        }
    }
}

void Save(const QWidget& widget, const std::string& name) {
    const QByteArray shots = qgetenv("VORLIK_PAGE_SHOTS");
    const QImage shot = const_cast<QWidget&>(widget).grab().toImage();
    EXPECT_EQ(shot.size(), widget.size());
    if (!shots.isEmpty()) shot.save(QString::fromLocal8Bit(shots) + "/" + Q(name) + ".png");
}

// The pages as the main window holds them: its font, its page rectangle, the sample case loaded.
class InputPageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDirectory = theApp.WorkingDirectory;
        theApp.WorkingDirectory = std::string(VORLIK_SOURCE_DIR) + "/resources";
        window = std::make_unique<CVORLIKDlg>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        ResetCase();
        theApp.WorkingDirectory = savedDirectory;
    }
    std::unique_ptr<CVORLIKDlg> window;
    std::string savedDirectory;
};

// Measured with the Japanese font the program asks for, not a stand-in.
TEST_F(InputPageLayoutTest, TheDialogFontIsTheInstalledGothic) {
    for (const QWidget* w : {static_cast<const QWidget*>(window.get()), static_cast<const QWidget*>(window->Page(107))}) {
        const QFontInfo info(w->font());
        EXPECT_EQ(S(info.family()), "IPAPGothic");
        EXPECT_EQ(info.pixelSize(), 12);
    }
}

TEST_F(InputPageLayoutTest, CaptionsFitAndControlsDoNotOverlap) {
    ModalAnswerer unexpected;  // choosing what is shown opens no box; one would be closed and seen here
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        LoadSampleCase();
        if (c.bwr) {
            ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("BWRnoEVENT.dat"), 0));
        }
        window->SelectPage(c.id);
        CTemplateDlgPage* page = window->Page(c.id);
        ASSERT_TRUE(page->isVisible());
        QApplication::processEvents();
        ExpectCaptionsFit(*page, "shown");
        ExpectNoOverlap(*page);
        // Figures paint (the page before was rendered while this one was hidden).
        for (FigurePanel* panel : page->findChildren<FigurePanel*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(panel->updatesEnabled()) << S(panel->objectName());
        }
        Save(*page, c.name);

        // The texts set at run time: after each radio that chooses what is shown, and each kind.
        for (QRadioButton* radio : page->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (!radio->isVisible() || !radio->isEnabled()) continue;
            QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(5, radio->height() / 2));
            ExpectCaptionsFit(*page, "radio " + S(radio->objectName()));
            Save(*page, std::string(c.name) + "-" + S(radio->objectName()));
        }
        if (auto* kind = page->ControlAs<QComboBox>(1033); kind && kind->isEnabled()) {
            for (int i = 0; i < kind->count(); ++i) {
                kind->setCurrentIndex(i);
                ExpectCaptionsFit(*page, "kind " + S(kind->itemText(i)));
                Save(*page, std::string(c.name) + "-kind" + std::to_string(i));
            }
        }
        for (const ModalSeen& seen : unexpected.Seen()) ADD_FAILURE() << seen.kind << " " << seen.text;
    }
}

// The toughness graphs beside their frames: every text drawn (axis titles, the rotated y title, range
// labels) lies inside the graph and clear of every other; the rotated title, centred on the plot, stands
// apart from the range labels at the plot's ends.
TEST_F(InputPageLayoutTest, TheToughnessGraphsTextsFitAndDoNotOverlap) {
    LoadSampleCase();
    window->SelectPage(111);
    auto* page = static_cast<CToughnessDlgPage*>(window->Page(111));
    struct Graph {
        int group;
        const XYTable& median;
        const XYTable& lower;
        const XYTable& upper;
        const char* title;
    };
    const Graph graphs[] = {
        {1021, page->KicMedian, page->KicLower, page->KicUpper, "破壊靭性（MPa√m）"},
        {1022, page->KiaMedian, page->KiaLower, page->KiaUpper, "亀裂伝播停止破壊靭性（MPa√m）"},
    };
    for (const Graph& g : graphs) {
        SCOPED_TRACE(g.title);
        ASSERT_GT(g.median.Count, 1);
        QImage image(page->GraphArea(g.group).size(), QImage::Format_RGB32);
        FigureCanvas canvas(image);
        DrawToughnessGraph(canvas, &g.median, &g.lower, &g.upper, "温度（℃）", g.title, image.rect());
        const std::vector<FigureText>& texts = canvas.Texts();
        ASSERT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const FigureText& t) { return t.Rotated && t.Text == g.title; }));
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(image.rect().contains(texts[i].Box)) << texts[i].Text;
            // The rotated title stands apart from the range labels by a few pixels, not touching them.
            const int apart = texts[i].Rotated ? 2 : 0;
            const QRect box = texts[i].Box.adjusted(-apart, -apart, apart, apart);
            for (size_t j = 0; j < texts.size(); ++j) {
                if (j == i || (j < i && !texts[j].Rotated && !texts[i].Rotated)) continue;
                EXPECT_FALSE(box.intersects(texts[j].Box)) << texts[i].Text << " and " << texts[j].Text;
            }
        }
    }
}

TEST_F(InputPageLayoutTest, TheMainWindowsCaptionsFit) {
    window->SelectPage(102);  // 1014 enabled
    QApplication::processEvents();
    ExpectCaptionsFit(*window, "window");
    ExpectNoOverlap(*window);
    for (int id : {1014, 1000, 1001, 1016, 1002, 1003, 1004, 1, 1005}) {
        EXPECT_NE(window->findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly), nullptr) << id;
    }
    Save(*window, "window");
    // The help panes beside the pages, their first and last screens.
    for (const PageCase& c : kPages) {
        window->SelectPage(c.id);
        auto* pane = qobject_cast<QTextBrowser*>(window->HelpPane(c.id));
        ASSERT_NE(pane, nullptr) << c.name;
        QApplication::processEvents();
        pane->verticalScrollBar()->setValue(0);
        Save(*pane, std::string("help-") + c.name);
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        Save(*pane, std::string("help-") + c.name + "-end");
        pane->verticalScrollBar()->setValue(0);
    }
}

}  // namespace
}  // namespace vorlik::test
