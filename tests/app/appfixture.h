#pragma once
// A fresh working folder for one window test: the program's files ("debug.txt",
// "auxsettings.ini", the profile) are written there, never in the source tree.
#include "app/unit1state.h"
#include "support/logger.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class WorkFolder {
public:
    WorkFolder() : previous_(QDir::currentPath()), dir_(std::make_unique<QTemporaryDir>()) {
        QDir::setCurrent(dir_->path());
        ResetLogger();
    }
    ~WorkFolder() {
        ResetLogger(); // closes "debug.txt" before the folder goes
        QDir::setCurrent(previous_);
    }
    bool Valid() const { return dir_->isValid(); }
    QString Path(const QString& name) const { return dir_->filePath(name); }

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
    QStringList LogLines() const { return Read(Path("debug.txt")).split('\n', Qt::SkipEmptyParts); }

private:
    QString previous_;
    std::unique_ptr<QTemporaryDir> dir_;
};
