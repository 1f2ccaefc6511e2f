// A folder on its own small file system (a tmpfs of a few kilobytes), to see what writing does
// when the disk is full. Mounting needs the right to mount; tests skip when it is missing.
#pragma once

#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace rvtest {

class SmallDisk {
  public:
    explicit SmallDisk(int kilobytes = 64) {
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    options.c_str()) != 0) {
            why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Writes zeros to a file until the disk has no room left but `roomLeft` bytes: a write
    // larger than that starts, then fails part way.
    void fill(qint64 roomLeft = 0) const {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(1024, '\0');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, '\0');
        while (filler.write(byte) == 1) {
        }
        filler.resize(std::max<qint64>(0, filler.size() - roomLeft));
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace rvtest

// Skips the test when no small disk can be mounted.
#define RV_SMALL_DISK_OR_SKIP(disk)                                                                \
    if (!(disk).mounted())                                                                         \
    GTEST_SKIP() << (disk).whyNot()
