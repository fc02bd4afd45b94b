#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kelvo {

// Every message box of the program goes through showMessage, so that tests and batch runs can
// take the messages instead of waiting for a person to press OK.
using MessageHook = std::function<void(QWidget* parent, const QString& text)>;

// Shows text in a plain message box with an OK button (or hands it to the installed hook).
void showMessage(QWidget* parent, const QString& text);

// Installs hook in place of the message box and returns the hook it replaces; an empty hook
// brings the message box back.
MessageHook setMessageHook(MessageHook hook);

// A question with Yes and No buttons goes the same way; true for Yes.
using QuestionHook = std::function<bool(QWidget* parent, const QString& text)>;
bool askQuestion(QWidget* parent, const QString& text);
QuestionHook setQuestionHook(QuestionHook hook);

// Collects the messages shown and the questions asked during its lifetime instead of showing
// them; each question is answered No unless answerYes was set.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& messages() const { return messages_; }
    const QStringList& questions() const { return questions_; }
    void clear() { messages_.clear(); }
    void answerYes(bool yes) { answerYes_ = yes; }

private:
    QStringList messages_;
    QStringList questions_;
    bool answerYes_ = false;
    MessageHook previous_;
    QuestionHook previousQuestion_;
};

}  // namespace kelvo
