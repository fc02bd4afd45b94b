#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kelvo {

// What the person is given: a message to acknowledge with OK, or a question to answer Yes or No.
enum class Prompt { kMessage, kQuestion };

// Every message box and question of the program goes through one replaceable function, so that
// tests and batch runs answer instead of waiting for a person. Answers true for Yes.
using MessageHook = std::function<bool(QWidget* parent, const QString& text, Prompt prompt)>;

// Shows text in a plain message box with an OK button (or hands it to the installed hook).
void showMessage(QWidget* parent, const QString& text);
// A question with Yes and No buttons, the same way; true for Yes.
bool askQuestion(QWidget* parent, const QString& text);

// Installs hook in place of the message boxes and returns the hook it replaces; an empty hook
// brings the message boxes back.
MessageHook setMessageHook(MessageHook hook);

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
    bool take(const QString& text, Prompt prompt);

    QStringList messages_;
    QStringList questions_;
    bool answerYes_ = false;
    MessageHook previous_;
};

}  // namespace kelvo
