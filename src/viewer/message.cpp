/*
 * Routes every message box and Yes/No question through one static hook and falls back to
 * QMessageBox when none is set. setMessageHook swaps the hook and returns the old one.
 * MessageCapture uses this to install a recording hook for its lifetime and restore the previous
 * one in its destructor, so captures must end in reverse order of creation.
 */
#include "viewer/message.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace kelvo {

namespace {

MessageHook& installedHook() {
    // A function-local static is built on first use, so a hook can be installed before or during
    // any other static initialisation.
    static MessageHook hook;
    return hook;
}

bool showMessageBox(QWidget* parent, const QString& text, Prompt prompt) {
    if (prompt == Prompt::kMessage) {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
        // An OK box carries no answer, so messages always report false.
        return false;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool ask(QWidget* parent, const QString& text, Prompt prompt) {
    // An empty std::function tests false, which is how installing an empty hook brings the real
    // boxes back.
    if (const MessageHook& hook = installedHook()) return hook(parent, text, prompt);
    return showMessageBox(parent, text, prompt);
}

}  // namespace

void showMessage(QWidget* parent, const QString& text) {
    ask(parent, text, Prompt::kMessage);
}

bool askQuestion(QWidget* parent, const QString& text) {
    return ask(parent, text, Prompt::kQuestion);
}

MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}

MessageCapture::MessageCapture()
    : previous_(setMessageHook(
          [this](QWidget*, const QString& text, Prompt prompt) { return take(text, prompt); })) {}

MessageCapture::~MessageCapture() {
    setMessageHook(std::move(previous_));
}

bool MessageCapture::take(const QString& text, Prompt prompt) {
    if (prompt == Prompt::kMessage) {
        messages_ << text;
        return false;
    }
    questions_ << text;
    return answerYes_;
}

}  // namespace kelvo
