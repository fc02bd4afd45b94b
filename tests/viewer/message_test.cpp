/*
 * Checks MessageCapture, which while it exists takes over the message hook, so showMessage and
 * askQuestion are recorded instead of shown; when it goes, the hook set before it is put back.
 */
#include "viewer/message.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(Message, CaptureTakesMessagesAndRestoresThePreviousHook) {
    QStringList outer;
    // setMessageHook returns the hook it replaces, kept here so it can be restored at the end.
    MessageHook previous = setMessageHook([&](QWidget*, const QString& text, Prompt) {
        outer << text;
        return false;
    });
    {
        MessageCapture capture;
        showMessage(nullptr, "Window copied to the clipboard.");
        EXPECT_EQ(capture.messages(), QStringList{"Window copied to the clipboard."});
    }
    showMessage(nullptr, "after");
    EXPECT_EQ(outer, QStringList{"after"});
    setMessageHook(std::move(previous));
}

TEST(Message, CaptureAnswersQuestionsNoUnlessToldYes) {
    MessageCapture capture;
    // With no answer set, every question is answered no.
    EXPECT_FALSE(askQuestion(nullptr, "Save?"));
    capture.answerYes(true);
    EXPECT_TRUE(askQuestion(nullptr, "Again?"));
    EXPECT_EQ(capture.questions(), (QStringList{"Save?", "Again?"}));
    EXPECT_TRUE(capture.messages().isEmpty());
}

}  // namespace
}  // namespace kelvo
