#pragma once

// A file system of its own (tmpfs of the given size) mounted on a new folder for the length of
// a test, to meet a full disk for real. Mounting needs root: where it cannot be mounted,
// mounted() is false and reason() says why (the test skips).
//
//   SmallDisk disk(folder.filePath("voll"), "64k");
//   if (!disk.mounted())
//       GTEST_SKIP() << disk.reason().toStdString();
//   disk.fill();

#include <QString>

class SmallDisk {
public:
    SmallDisk(const QString &folder, const QString &size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    const QString &path() const { return m_path; }
    // Writes a file until no byte more fits.
    void fill() const;

private:
    QString m_path;
    QString m_reason;
    bool m_mounted = false;
};
