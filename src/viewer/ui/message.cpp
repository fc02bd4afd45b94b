/*
 * Shows messages through a replaceable hook, or a plain modal box titled with the application's
 * display name when none is set. MessageCapture collects texts until it is destroyed.
 */
#include "message.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace kelvo {

namespace {

MessageHook& installedHook() {
    static MessageHook hook;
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

// Hands back the previous hook, so captures restore in reverse order of creation.
MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}

MessageCapture::MessageCapture()
    : previous_(setMessageHook([this](QWidget*, const QString& text) { messages_ << text; })) {}

MessageCapture::~MessageCapture() {
    setMessageHook(std::move(previous_));
}

}  // namespace kelvo
