/*
 * StartDir makes a new temporary directory current for its lifetime and, by default, saves a
 * 16-pixel dark green ICO named soccer.ico in it. The destructor restores the earlier current
 * directory, and the QTemporaryDir member is destroyed afterwards. path, file, write and exists
 * all resolve against whatever directory is current when they are called.
 */
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "wait_until.h"

namespace kelvo {

// A fresh start directory, current for the test's lifetime, holding the program's icon.
class StartDir {
public:
    // previous_ is declared before dir_, so the old directory is recorded before the temporary one
    // exists and is entered.
    explicit StartDir(bool withIcon = true) : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        if (withIcon) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::darkGreen);
            icon.save(dir_.filePath("soccer.ico"), "ICO");
        }
    }
    ~StartDir() { QDir::setCurrent(previous_); }
    // Copies are deleted because each copy would restore the old current directory on destruction.
    StartDir(const StartDir&) = delete;
    StartDir& operator=(const StartDir&) = delete;

    // The path comes from the current directory, not from dir_, so it follows any later change of
    // the current directory.
    std::string path() const { return QDir::currentPath().toStdString(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }
    void write(const std::string& name, const std::string& content) const {
        QFile out(QString::fromStdString(file(name)));
        out.open(QIODevice::WriteOnly);
        out.write(content.data(), static_cast<qint64>(content.size()));
    }
    bool exists(const std::string& name) const {
        return QFile::exists(QString::fromStdString(file(name)));
    }

private:
    QString previous_;
    QTemporaryDir dir_;
};

using test::waitUntil;

}  // namespace kelvo
