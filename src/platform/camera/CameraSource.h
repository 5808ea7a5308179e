// Where the inspection frame's defect pictures come from: an IP camera's snapshot address, a
// folder a line camera drops its pictures into, or a camera on the panel itself. Asking never
// holds up the operator: the answer, a picture or the reason there is none, comes later as a
// signal, so that the defect row is added at once and its picture follows.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

/// One answer of a camera: the picture as JPEG, or why there is none ("无图" on the row and the
/// reason in the status line).
struct CameraShot {
    int ticket = 0;
    QByteArray jpeg;
    QString failure;
    bool ok() const { return !jpeg.isEmpty(); }
};

class CameraSource : public QObject {
    Q_OBJECT
public:
    /// The source a [MIREL] Camera= setting names: "http://user:password@host/snapshot.jpg",
    /// "folder:/path" (windowSeconds: how far from the defect touch its picture may be written)
    /// or "v4l2:/dev/video0". Null for an empty setting (no camera) and for one it does not
    /// understand (error says why).
    static std::unique_ptr<CameraSource> create(const QString& setting, int windowSeconds,
                                                QString* error = nullptr);

    /// Asks for the picture of a defect touched at `touched` (the panel's clock); returns the
    /// ticket its answer carries. Never blocks; the answer always comes after this returns.
    int request(const QDateTime& touched);

    /// A picture in any format Qt reads as JPEG (JPEG bytes stay as they are); empty when the
    /// bytes are no picture.
    static QByteArray toJpeg(const QByteArray& bytes);

signals:
    void taken(const CameraShot& shot);

protected:
    explicit CameraSource(QObject* parent = nullptr) : QObject(parent) {}
    /// Starts fetching; the source answers with answer() or fail() once for the ticket.
    virtual void fetch(int ticket, const QDateTime& touched) = 0;
    void answer(int ticket, const QByteArray& picture);
    void fail(int ticket, const QString& why);

private:
    int m_lastTicket = 0;
};
