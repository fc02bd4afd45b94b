#include "viewer/viewer_widgets.h"

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <cmath>

#include "viewer/line_delegate.h"

namespace kelvo {

namespace {
constexpr const char* kAutoSizeProperty = "autoSize";
}

namespace {

// The first of the families that is installed; the last one is taken when none is.
QString installedFamily(std::initializer_list<const char*> families) {
    for (const char* family : families)
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return QString::fromLatin1(*(families.end() - 1));
}

QFont fontOf(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont fixedFont(int pixelSize, bool bold) {
    static const QString family = installedFamily({"Lucida Sans Typewriter", "DejaVu Sans Mono"});
    QFont font = fontOf(family, pixelSize, bold);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Substitutes for Arial are chosen by line height too: the labels have room for their lines at
// Arial's line spacing, and some look-alikes space their lines much wider.
QFont arialLabelFont(int pixelSize, bool bold) {
    static const QString family = installedFamily({"Arial", "Liberation Sans", "DejaVu Sans"});
    return fontOf(family, pixelSize, bold);
}

QFont sansFont(int pixelSize, bool bold) {
    static const QString family =
        installedFamily({"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
    return fontOf(family, pixelSize, bold);
}

QString toQt(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString fileNameText(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

QString labelText(std::string_view text) {
    return toQt(text).replace(u'\r', u'\n');
}

QLabel* makeLabel(QWidget* parent, const char* name, QRect rect, const QFont& font,
                  const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    label->setProperty(kAutoSizeProperty, rect.isEmpty());
    label->move(rect.topLeft());
    if (!rect.isEmpty()) label->resize(rect.size());
    setLabelText(label, text);
    return label;
}

bool isAutoSize(const QLabel* label) {
    return label->property(kAutoSizeProperty).toBool();
}

void fitLabel(QLabel* label) {
    if (isAutoSize(label)) label->resize(label->sizeHint());
}

void setLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    fitLabel(label);
}

QListView* makeList(QWidget* parent, const char* name, QRect rect, LineDelegate* delegate) {
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(rect);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(fixedFont(11));
    list->setModel(new QStringListModel(list));
    delegate->setParent(list);
    list->setItemDelegate(delegate);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

void setListLines(QListView* list, const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) texts << toQt(line);
    static_cast<QStringListModel*>(list->model())->setStringList(texts);
}

QStringList listLines(const QListView* list) {
    return static_cast<const QStringListModel*>(list->model())->stringList();
}

void setColors(QWidget* widget, const QColor& back, const QColor& text) {
    // A list paints its lines on Base; a label or panel on Window. Setting only the role the
    // widget uses keeps the other role inherited by its children.
    const bool isList = qobject_cast<QAbstractScrollArea*>(widget) != nullptr;
    QPalette palette = widget->palette();
    palette.setColor(isList ? QPalette::Base : QPalette::Window, back);
    if (text.isValid()) palette.setColor(isList ? QPalette::Text : QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBackground(QWidget* widget, const QColor& back) {
    setColors(widget, back, QColor());
}

int pixelSizeAfterPointStep(int pixelSize, int step) {
    // The font size is kept in whole points, as the sizes were designed, then drawn in pixels.
    const long points = std::lround(pixelSize * 72.0 / 96.0) + step;
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(points) * 96.0 / 72.0)));
}

int scaled(int length, double factor) {
    return static_cast<int>(length * factor);
}

}  // namespace kelvo
