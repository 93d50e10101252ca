/*
 * A sequential, read-only QIODevice that hands out a fixed byte array at most perRead bytes per
 * readData call.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

// Bytes that arrive a few per read, as a pipe may deliver a job.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(const QByteArray& bytes, qint64 perRead)
        : bytes_(bytes)
        , perRead_(perRead)
    {
        // Unbuffered sends each read straight to readData, so the small pieces are not gathered
        // into larger ones.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // For example, 10 bytes with perRead 4 give reads of 4, 4 and 2, then 0.
        const qint64 count = std::min({ maxSize, perRead_, bytes_.size() - position_ });
        std::copy_n(bytes_.constData() + position_, count, data);
        position_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 perRead_;
    qint64 position_ = 0;
};
