#pragma once

#include "UserInteraction.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One offscreen application for the whole test program.
void EnsureApplication();

// A program folder of its own for each test: the definition file goes there, the dialog
// reads and writes its connection file there, and messages are answered headless.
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
    HeadlessInteraction *interaction = nullptr;
};
