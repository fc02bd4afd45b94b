#pragma once

#include <QWidget>

namespace kelvo {

class SettingsStore;

// An empty window that remembers where the user left it.
class TformOptions : public QWidget {
    Q_OBJECT

public:
    explicit TformOptions(SettingsStore& settings, QWidget* parent = nullptr);

    void FormActivate();
    void FormClose();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SettingsStore& settings_;
};

}  // namespace kelvo
