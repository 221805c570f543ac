// A refused typed number in the window: its message box, its change-log line, and the box left as typed,
// highlighted and holding the window's focus once the message is answered.
#include <QLineEdit>

#include "WindowFixture.h"

namespace vorlik::test {
namespace {

TEST_F(WindowTest, ARefusedNumberIsNamedInABoxAndTheLogAndKeepsTheFocus) {
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleFile("PWRnoEVENT.dat"), 0));
    window->SelectPage(102);
    QApplication::processEvents();
    CTemplateDlgPage* plant = window->Page(102);
    auto* box = plant->ControlAs<QLineEdit>(1100);
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8("2000abc"));
    ModalAnswerer answerer({Button(1)});
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return answerer.AnswersGiven() == 1; }, 10000));
    const std::string message = "母材内半径の数値が不正です：2000abc";
    EXPECT_EQ(answerer.BoxTexts(), std::vector<std::string>{message});
    EXPECT_EQ(LastLine(), message);
    EXPECT_EQ(plant->EditingControlId, 1100);
    EXPECT_EQ(box->text(), QString::fromUtf8("2000abc"));
    EXPECT_EQ(window->focusWidget(), box);
    EXPECT_EQ(theApp.InputDocument.plant.body_radius.Get(-1), 2000.0);
}

}  // namespace
}  // namespace vorlik::test
