#pragma once
// The working folder as the window tests use it, with Qt's paths and texts.
#include "workfolder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

class QtWorkFolder : public WorkFolder {
public:
    bool Valid() const { return std::filesystem::is_directory(ScratchFolder::Path()); }
    QString Path(const QString& name) const {
        return QString::fromStdString(File(name.toStdString()));
    }
    // The file's lines without the empty ones; none when it cannot be read.
    QStringList Lines(const QString& name) const {
        return Read(Path(name)).split('\n', Qt::SkipEmptyParts);
    }
    QStringList LogLines() const { return Lines("debug.txt"); }

    static QString Read(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }
    static bool Write(const QString& path, const QByteArray& content) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               f.write(content) == content.size();
    }
};
