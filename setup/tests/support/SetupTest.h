#pragma once

#include "QtPrinters.h"
#include "ScopedHeadless.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program folder of its own for each test: the definition file goes there, the dialog
// reads and writes its connection file there, and messages are answered headless. Readable
// Qt values in failures (QtPrinters.h) come with this header.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString &Name) const { return dir.filePath(Name); }
    // Writes the definition: root attribute Name and the given attributes of "Default".
    void WriteDefinition(const QString &ConfigName, const QString &DefaultAttributes = QString()) const;
    // Raw bytes of a file, and its lines split at CR LF.
    QByteArray Bytes(const QString &Name) const;
    QStringList Lines(const QString &Name) const;
    void WriteBytes(const QString &Name, const QByteArray &Bytes) const;

    QTemporaryDir dir;
    ScopedHeadless interaction;
};
