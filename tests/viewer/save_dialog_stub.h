#pragma once

#include <QString>
#include <QStringList>

#include "viewer/save_dialog.h"

namespace kelvo {

// For its lifetime every save dialog "chooses" answer (an empty text: cancelled) and notes the
// caption and the name it suggested.
class SaveDialogStub {
public:
    explicit SaveDialogStub(QString answer)
        : answer_(std::move(answer)),
          previous_(setSaveDialogHook(
              [this](QWidget*, const QString& caption, const QString& suggested, const QString&) {
                  captions_ << caption;
                  suggested_ << suggested;
                  return answer_;
              })) {}
    ~SaveDialogStub() { setSaveDialogHook(std::move(previous_)); }
    SaveDialogStub(const SaveDialogStub&) = delete;
    SaveDialogStub& operator=(const SaveDialogStub&) = delete;

    const QStringList& captions() const { return captions_; }
    const QStringList& suggested() const { return suggested_; }

private:
    QString answer_;
    QStringList captions_;
    QStringList suggested_;
    SaveDialogHook previous_;
};

}  // namespace kelvo
