#pragma once
// Shared pieces of the input-page tests: a host that records selections and change lines, typing and
// clicking as a user does, and the sample case of the program's DATA folder.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../QtTestSupport.h"

#include "core/VorlikApp.h"
#include "pages/DialogUnits.h"
#include "pages/PageHost.h"
#include "pages/TemplateDlgPage.h"

namespace vorlik::test {

inline QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string S(const QString& text) { return text.toUtf8().toStdString(); }

class RecordingHost : public PageHost {
public:
    void SelectPage(int id) override { selected.push_back(id); }
    void RefreshVisiblePage() override { ++refreshes; }
    CTemplateDlgPage* Page(int id) override {
        auto found = pages.find(id);
        return found == pages.end() ? nullptr : found->second;
    }
    void AppendChangeLogLine(const std::string& text) override { lines.push_back(text); }

    std::map<int, CTemplateDlgPage*> pages;
    std::vector<std::string> lines;
    std::vector<int> selected;
    int refreshes = 0;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// Lines of a not in b, counting repeats, in the order of a.
inline std::vector<std::string> Missing(const std::vector<std::string>& a, std::vector<std::string> b) {
    std::vector<std::string> missing;
    for (const std::string& line : a) {
        auto found = std::find(b.begin(), b.end(), line);
        if (found == b.end())
            missing.push_back(line);
        else
            b.erase(found);
    }
    return missing;
}

// The sample case as the program carries it.
inline std::string SampleDataPath(const std::string& name) {
    return std::string(VORLIK_SOURCE_DIR) + "/resources/DATA/" + name;
}

inline void ResetCase() {
    theApp.InputDocument.ResetDocument(1);
    theApp.InputDocument.ResetDocument(0);
    theApp.ResetRunSettings();
}

// Loads PWRnoEVENT.dat and imports the transient ITRAN=002_ISEQ=003.dat into it.
inline void LoadSampleCase() {
    ResetCase();
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(SampleDataPath("PWRnoEVENT.dat"), 0));
    ASSERT_TRUE(theApp.InputDocument.LoadInputFile(
        SampleDataPath("過渡事象_運転履歴/ITRAN=002_ISEQ=003.dat"), 1));
}

// A page shown in its own window at the size the main window gives it, with a recording host.
template <class Page>
class InputPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCase();
        Prepare();
        page = std::make_unique<Page>(&host);
        host.pages[page->DialogId()] = page.get();
        page->resize(DialogRect(0, 0, 416, 316).size());
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        page->UpdateControls(1);
    }
    void TearDown() override {
        page.reset();
        ResetCase();
    }
    // Sets up the case before the page is made (default: nothing).
    virtual void Prepare() {}

    QWidget* Control(int id) { return page->Control(id); }
    template <class T>
    T* As(int id) {
        return page->template ControlAs<T>(id);
    }
    std::string TextOf(int id) {
        QWidget* w = Control(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return S(p->toPlainText());
        return page->ExchangeControlText(0, w ? w->isEnabled() : 0, id, "");
    }
    // Clicks into the box, selects its text and types over it.
    void Type(int id, const std::string& text) {
        QWidget* w = Control(id);
        ASSERT_NE(w, nullptr) << id;
        ASSERT_TRUE(w->isEnabled()) << id;
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus()) << id;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->selectAll();
            if (text.empty()) {
                QTest::keyClick(e, Qt::Key_Delete);
            } else {
                QTest::keyClicks(e, Q(text));
            }
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->selectAll();
            if (text.empty()) {
                QTest::keyClick(p, Qt::Key_Delete);
            } else {
                QTest::keyClicks(p, Q(text));
            }
        }
    }
    void Key(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* w = Control(id);
        ASSERT_NE(w, nullptr) << id;
        QTest::keyClick(w, key, modifiers);
    }
    // Types a text into a box and commits it with Return.
    void Commit(int id, const std::string& text) {
        Type(id, text);
        Key(id, Qt::Key_Return);
    }
    void Click(int id) {
        auto* button = As<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
    }
    // Clicks a list row; row -1 clicks below the last row.
    void ClickRow(int id, int row) {
        auto* list = As<QTreeWidget>(id);
        ASSERT_NE(list, nullptr) << id;
        QPoint at;
        if (row >= 0) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            ASSERT_NE(item, nullptr) << id << " row " << row;
            at = list->visualItemRect(item).center();
        } else {
            const int n = list->topLevelItemCount();
            const int bottom = n > 0 ? list->visualItemRect(list->topLevelItem(n - 1)).bottom() : 0;
            at = QPoint(20, bottom + 4);
            EXPECT_LT(at.y(), list->viewport()->height());
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Texts of a list: one string per row, columns joined by "|".
    std::vector<std::string> Rows(int id) {
        std::vector<std::string> rows;
        auto* list = As<QTreeWidget>(id);
        if (!list) return rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            std::string row;
            for (int c = 0; c < list->columnCount(); ++c) {
                if (c) row += "|";
                row += S(list->topLevelItem(i)->text(c));
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Headers(int id) {
        std::vector<std::string> titles;
        auto* list = As<QTreeWidget>(id);
        if (!list) return titles;
        for (int c = 0; c < list->columnCount(); ++c) {
            titles.push_back(S(list->headerItem()->text(c)) + ":" + std::to_string(list->columnWidth(c)));
        }
        return titles;
    }
    int SelectedListRow(int id) {
        auto* list = As<QTreeWidget>(id);
        if (!list) return -2;
        const auto selected = list->selectedItems();
        return selected.size() == 1 ? list->indexOfTopLevelItem(selected.front()) : -1;
    }

    RecordingHost host;
    std::unique_ptr<Page> page;
};

}  // namespace vorlik::test
