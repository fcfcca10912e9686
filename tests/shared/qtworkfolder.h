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
    QStringList LogLines() const { return Read(Path("debug.txt")).split('\n', Qt::SkipEmptyParts); }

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
