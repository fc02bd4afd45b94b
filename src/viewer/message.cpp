#include "viewer/message.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace kelvo {

namespace {

MessageHook& installedHook() {
    static MessageHook hook;
    return hook;
}

QuestionHook& installedQuestionHook() {
    static QuestionHook hook;
    return hook;
}

void showMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

void showMessage(QWidget* parent, const QString& text) {
    if (const MessageHook& hook = installedHook()) {
        hook(parent, text);
        return;
    }
    showMessageBox(parent, text);
}

MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}

bool askQuestion(QWidget* parent, const QString& text) {
    if (const QuestionHook& hook = installedQuestionHook()) return hook(parent, text);
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QuestionHook setQuestionHook(QuestionHook hook) {
    return std::exchange(installedQuestionHook(), std::move(hook));
}

MessageCapture::MessageCapture()
    : previous_(setMessageHook([this](QWidget*, const QString& text) { messages_ << text; })),
      previousQuestion_(setQuestionHook([this](QWidget*, const QString& text) {
          questions_ << text;
          return answerYes_;
      })) {}

MessageCapture::~MessageCapture() {
    setMessageHook(std::move(previous_));
    setQuestionHook(std::move(previousQuestion_));
}

}  // namespace kelvo
