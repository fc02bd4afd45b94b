/*
 * Tests HelpWindow, which shows RTF help documents from the start directory in one text browser
 * named memoHelp. SetUp writes two small documents, and MessageCapture collects the messages shown
 * to the user. The tests cover the fixed caption and size, how a failed open is reported, the
 * read-only text with its one-item context menu, and printing to a PDF file.
 */
#include "shell/help_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTextBrowser>

#include "start_dir.h"
#include "viewer/message.h"

namespace kelvo {
namespace {

const char kSetup[] =
    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 {\b Setting up} the viewer\par})";
const char kViewer[] = R"({\rtf1\ansi\f0\fs24 The {\i pages} of the viewer\par})";

class HelpWindowTest : public testing::Test {
protected:
    void SetUp() override {
        dir_.write("hsetup.rtf", kSetup);
        dir_.write("hviewer.rtf", kViewer);
    }
    QTextBrowser* memo() { return form_.findChild<QTextBrowser*>("memoHelp"); }

    // Declared first, so the directory exists before the window is made and outlives it.
    StartDir dir_;
    MessageCapture messages_;
    HelpWindow form_;
};

TEST_F(HelpWindowTest, EachDocumentShowsInTheSameWindowUnderOneCaption) {
    ASSERT_TRUE(form_.openDocument("hsetup.rtf"));
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.windowTitle(), "Game Viewer Help");
    EXPECT_EQ(memo()->toPlainText().trimmed(), "Setting up the viewer");

    ASSERT_TRUE(form_.openDocument("hviewer.rtf"));
    EXPECT_EQ(form_.windowTitle(), "Game Viewer Help");
    EXPECT_EQ(memo()->toPlainText().trimmed(), "The pages of the viewer");
    // The window keeps this size whichever document is loaded.
    EXPECT_EQ(form_.size(), QSize(620, 460));
    EXPECT_TRUE(messages_.messages().isEmpty());
}

TEST_F(HelpWindowTest, AMissingDocumentIsReportedAndNothingChanges) {
    ASSERT_TRUE(form_.openDocument("hviewer.rtf"));
    form_.hide();
    QFile::remove("hsetup.rtf");
    // The failed open must give exactly one message naming the file, leave the window hidden, and
    // keep the earlier text.
    EXPECT_FALSE(form_.openDocument("hsetup.rtf"));
    ASSERT_EQ(messages_.messages().size(), 1);
    EXPECT_TRUE(messages_.messages()[0].contains("hsetup.rtf"));
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(memo()->toPlainText().trimmed(), "The pages of the viewer");
}

TEST_F(HelpWindowTest, TheTextIsReadOnlyWithAHintAndAPrintMenu) {
    EXPECT_TRUE(memo()->isReadOnly());
    EXPECT_EQ(memo()->toolTip(), "    Right-click to print    ");
    EXPECT_EQ(memo()->contextMenuPolicy(), Qt::CustomContextMenu);
    const auto* menu = form_.findChild<QMenu*>("popMemo");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Print");
    EXPECT_EQ(menu->actions()[0]->objectName(), "Print1");
}

TEST_F(HelpWindowTest, PrintingIsAJobTitledForTheHelpAndSaysSo) {
    ASSERT_TRUE(form_.openDocument("hsetup.rtf"));
    const std::string pdf = dir_.file("help.pdf");
    // Printing goes to this PDF file instead of a printer, so the output can be inspected.
    form_.setPrintFile(QString::fromStdString(pdf));
    form_.findChild<QAction*>("Print1")->trigger();
    EXPECT_EQ(messages_.messages(), QStringList{"Printing game viewer help"});
    QFile printed(QString::fromStdString(pdf));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The job title becomes the document's title, written as UTF-16 with a byte-order mark.
    const QString title = "Game viewer help";
    // UTF-16 title bytes: the byte-order mark, then a zero byte before each character's Latin-1
    // code, e.g. 'G' gives 00 47. A title written as plain Latin-1 is accepted too.
    QByteArray utf16("\xfe\xff", 2);
    for (QChar c : title) utf16 += QByteArray{"\0", 1} + char(c.unicode());
    EXPECT_TRUE(bytes.contains(utf16) || bytes.contains(title.toLatin1()));
}

}  // namespace
}  // namespace kelvo
