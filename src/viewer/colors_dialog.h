#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "viewer/display_colors.h"

class QColorDialog;
class QFrame;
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

signals:
    // The colours were stored (never in view-only mode, whose colours are the screen's only).
    void colorsSaved(const kelvo::DisplayColors& colors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createButtons();
    void createSample();
    QListView* makeSampleList(const char* name, int x);
    void chooseColor(const char* prompt, QColor DisplayColors::*color);

    DisplayColors& colors_;
    SettingsStore& settings_;
    bool viewOnly_ = false;
    DisplayColors openedWith_;

    // In the order of the colour buttons.
    std::array<QFrame*, 5> swatches_{};
    QWidget* sample_ = nullptr;
    QLabel* sampleHeader_ = nullptr;
    QLabel* visitorHeading_ = nullptr;
    QLabel* homeHeading_ = nullptr;
    QListView* visitorSample_ = nullptr;
    QListView* homeSample_ = nullptr;
};

}  // namespace kelvo
