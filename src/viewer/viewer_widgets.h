#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QListView;
class QWidget;

namespace kelvo {

class LineDelegate;

// The fonts of the windows, sized in pixels: the fixed-pitch page font, the "Arial" of some
// labels, and the narrow sans-serif font of buttons, tabs and the status text (one line each).
QFont fixedFont(int pixelSize, bool bold = true);
QFont arialLabelFont(int pixelSize, bool bold = false);
QFont sansFont(int pixelSize, bool bold = false);

// Page texts are 8-bit; a label breaks its lines with '\r'.
QString toQt(std::string_view text);
// A file name in the system's file-name encoding, for showing it; texts from a game file keep
// their 8-bit characters (toQt).
QString fileNameText(std::string_view path);
QString labelText(std::string_view text);

// A label at rect; an empty size makes it size itself to its text (autoSize property).
QLabel* makeLabel(QWidget* parent, const char* name, QRect rect, const QFont& font,
                  const QString& text = {});
// Sets a label's text and, for a label that sizes itself, fits it to the text.
void setLabelText(QLabel* label, const QString& text);
bool isAutoSize(const QLabel* label);
// Fits a self-sizing label to its text and font.
void fitLabel(QLabel* label);

// A borderless list of text lines drawn by delegate.
QListView* makeList(QWidget* parent, const char* name, QRect rect, LineDelegate* delegate);
// Replaces every line in one step.
void setListLines(QListView* list, const std::vector<std::string>& lines);
QStringList listLines(const QListView* list);

// Background and text colour of a label, panel or list.
void setColors(QWidget* widget, const QColor& back, const QColor& text);
void setBackground(QWidget* widget, const QColor& back);

// The pixel size of a font one point larger (step +1) or smaller (-1), at 96 dots per inch.
int pixelSizeAfterPointStep(int pixelSize, int step);
// A length multiplied by factor and truncated toward zero.
int scaled(int length, double factor);

}  // namespace kelvo
