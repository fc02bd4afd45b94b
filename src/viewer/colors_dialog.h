#pragma once

#include <QDialog>
#include <functional>

#include "viewer/display_colors.h"

class QColorDialog;
class QLabel;
class QListView;

namespace kelvo {

class SettingsStore;

// The modal "Color settings" window: a button and a swatch for each of the viewer's five colours,
// a sample of the page drawn in them, OK and Cancel.
class ColorsDialog : public QDialog {
    Q_OBJECT
public:
    ColorsDialog(DisplayColors& colors, SettingsStore& settings, QWidget* parent = nullptr);

    void setViewOnly(bool viewOnly) { viewOnly_ = viewOnly; }
    const QString& colorPrompt() const { return colorPrompt_; }

    // Runs the colour dialog, preset and titled; answers its result. Replaceable so that a test
    // can choose the colour (the dialog's current colour) instead of a person.
    std::function<int(QColorDialog& dialog)> execColorDialog;
    // Runs this window modally; answers its result. Replaceable for the same reason.
    std::function<int(ColorsDialog& window)> execWindow;

    // Runs the window; after OK stores the colours (unless view-only), after anything else puts
    // back the colours it opened with.
    void showColorsWindow();
    void paintColorSamples();
    void saveColors();

    void choosePageBack();
    void chooseHomeText();
    void chooseHomeBack();
    void chooseVisitorText();
    void chooseVisitorBack();
    void accept() { done(QDialog::Accepted); }
    void cancel() { done(QDialog::Rejected); }
    void dlgColorShow(QColorDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createButtons();
    void createSample();
    void chooseColor(const char* prompt, QColor DisplayColors::*color);

    DisplayColors& colors_;
    SettingsStore& settings_;
    bool viewOnly_ = false;
    QString colorPrompt_;
    DisplayColors openedWith_;
};

}  // namespace kelvo
