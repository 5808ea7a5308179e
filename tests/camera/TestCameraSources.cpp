// The defect cameras: an IP camera's snapshot address served by a small HTTP server inside the
// test (a picture, one too slow, one failing, one behind a password, one that is no picture),
// a camera folder with files of known times, and the panel's camera where one is attached.
#include "camera/CameraSource.h"
#include "camera/FolderSnapshot.h"
#include "camera/PanelCamera.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray picture(const char* format)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A network camera: /snapshot.jpg, /slow.jpg (never answers), /broken.jpg (500),
// /locked.jpg (admin:1234, Basic), /page.html (no picture).
class SnapshotServer : public QTcpServer {
public:
    SnapshotServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [s] { answer(s); });
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path, const QString& user = {}) const
    {
        return u"http://"_s + (user.isEmpty() ? user : user + u'@') + u"127.0.0.1:%1%2"_s.arg(serverPort()).arg(path);
    }

private:
    static void answer(QTcpSocket* s)
    {
        const QByteArray request = s->readAll();
        const QByteArray path = request.split(' ').value(1);
        const auto reply = [s](const QByteArray& status, const QByteArray& type,
                               const QByteArray& body, const QByteArray& extra = {}) {
            s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body);
        };
        if (path == "/slow.jpg")
            return; // the camera hangs
        if (path == "/broken.jpg")
            return reply("500 Internal Server Error", "text/plain", "sensor fault");
        if (path == "/page.html")
            return reply("200 OK", "text/html", "<html>login</html>");
        if (path == "/locked.jpg" && !request.contains("Authorization: Basic " + QByteArray("admin:1234").toBase64()))
            return reply("401 Unauthorized", "text/plain", "", "WWW-Authenticate: Basic realm=\"cam\"\r\n");
        reply("200 OK", "image/jpeg", picture("JPEG"));
    }
};

// Waits for the one answer of a request; a camera that does not answer fails the test.
CameraShot shotOf(CameraSource& source, const QDateTime& touched, int waitMs = 4000)
{
    QSignalSpy spy(&source, &CameraSource::taken);
    const int ticket = source.request(touched);
    if (!spy.isEmpty() || !spy.wait(waitMs))
        return {ticket, {}, u"(answered inside request, or never)"_s};
    CameraShot shot = spy.takeFirst().at(0).value<CameraShot>();
    return shot.ticket == ticket ? shot : CameraShot{ticket, {}, u"(wrong ticket)"_s};
}

void writeAt(const QString& path, const QByteArray& bytes, const QDateTime& at)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush(); // a write flushed at close would set the time again
    QVERIFY(f.setFileTime(at, QFileDevice::FileModificationTime));
}

} // namespace

class TestCameraSources : public QObject {
    Q_OBJECT

private slots:
    // The setting names the source; an empty one is no camera, a wrong one says so.
    void create_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << "  " << false << "";
        QTest::newRow("http") << "http://admin:1234@10.0.0.9/snapshot.jpg" << true << "";
        QTest::newRow("folder") << "folder:/srv/cam" << true << "";
        QTest::newRow("panel") << "v4l2:/dev/video0" << true << "";
        QTest::newRow("other scheme") << "ftp://10.0.0.9/a.jpg" << false << "摄像头设置看不懂：ftp://10.0.0.9/a.jpg";
        QTest::newRow("no host") << "http:///a.jpg" << false << "摄像头设置看不懂：http:///a.jpg";
    }
    void create()
    {
        QFETCH(QString, setting);
        QFETCH(bool, made);
        QFETCH(QString, error);
        QString why;
        QCOMPARE(CameraSource::create(setting, 3, &why) != nullptr, made);
        QCOMPARE(why, error);
    }

    // Each address of the server: a 64×48 picture, or the failure the status line shows.
    void http_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("failure");
        QTest::newRow("picture") << "/snapshot.jpg" << "" << "";
        QTest::newRow("too slow") << "/slow.jpg" << "" << "摄像头2秒内没有回答";
        QTest::newRow("server error") << "/broken.jpg" << "" << "摄像头回答 HTTP 500";
        QTest::newRow("no picture") << "/page.html" << "" << "摄像头送来的不是图片";
        QTest::newRow("password missing") << "/locked.jpg" << "" << "摄像头的用户名或密码不对";
        QTest::newRow("password wrong") << "/locked.jpg" << "admin:4321" << "摄像头的用户名或密码不对";
        QTest::newRow("password given") << "/locked.jpg" << "admin:1234" << "";
    }
    void http()
    {
        QFETCH(QString, path);
        QFETCH(QString, user);
        QFETCH(QString, failure);
        SnapshotServer server;
        const auto source = CameraSource::create(server.url(path, user), 3);
        QVERIFY(source);
        QElapsedTimer clock;
        clock.start();
        const CameraShot shot = shotOf(*source, QDateTime::currentDateTime());
        QCOMPARE(shot.failure, failure);
        QCOMPARE(QImage::fromData(shot.jpeg, "JPEG").size(), failure.isEmpty() ? QSize(64, 48) : QSize(0, 0));
        QVERIFY2(clock.elapsed() < 3000, "the time-out is two seconds");
    }

    // A camera that is not there at all: a failure, not a wait.
    void httpRefused()
    {
        quint16 port = 0;
        {
            SnapshotServer closed;
            port = closed.serverPort();
        }
        const auto source = CameraSource::create(u"http://127.0.0.1:%1/snapshot.jpg"_s.arg(port), 3);
        QVERIFY(shotOf(*source, QDateTime::currentDateTime()).failure.startsWith(u"摄像头连不上："_s));
    }

    // Pictures written 10 s before the touch, 1 s and 2 s after it, 5 s after it, and a newer
    // text file: the newest picture inside the window belongs to the defect.
    void folder_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("picked");
        QTest::newRow("3 s: the newest inside") << 3 << "plus2.png";
        QTest::newRow("10 s: the newest of all") << 10 << "plus5.jpg";
        QTest::newRow("0 s: none at the touch") << 0 << "";
    }
    void folder()
    {
        QFETCH(int, window);
        QFETCH(QString, picked);
        QTemporaryDir dir;
        const QDateTime touched = QDateTime::currentDateTime().addSecs(-100).addMSecs(-123);
        writeAt(dir.filePath("minus10.jpg"), picture("JPEG"), touched.addSecs(-10));
        writeAt(dir.filePath("plus1.jpg"), picture("JPEG"), touched.addSecs(1));
        writeAt(dir.filePath("plus2.png"), picture("PNG"), touched.addSecs(2));
        writeAt(dir.filePath("plus5.jpg"), picture("JPEG"), touched.addSecs(5));
        writeAt(dir.filePath("notes.txt"), "no picture", touched.addSecs(3));
        FolderSnapshot source(dir.path(), window);
        const CameraShot shot = shotOf(source, touched, 1000);
        QCOMPARE(shot.ok(), !picked.isEmpty());
        if (picked.isEmpty()) {
            QVERIFY(shot.failure.startsWith(u"文件夹里没有这时拍的照片"_s));
            return;
        }
        QCOMPARE(QFileInfo(FolderSnapshot::pick(dir.path(), touched, window)).fileName(), picked);
        // A PNG of the line camera is stored as JPEG like any other.
        QVERIFY(shot.jpeg.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(QImage::fromData(shot.jpeg).size(), QSize(64, 48));
    }

    // A touch just now: the source waits for the window to pass, then takes what was written.
    void folderWaitsForTheWindow()
    {
        QTemporaryDir dir;
        FolderSnapshot source(dir.path(), 1);
        QSignalSpy spy(&source, &CameraSource::taken);
        const QDateTime touched = QDateTime::currentDateTime();
        source.request(touched);
        writeAt(dir.filePath("late.jpg"), picture("JPEG"), touched.addMSecs(500));
        QVERIFY(spy.wait(3000));
        QVERIFY(spy.at(0).at(0).value<CameraShot>().ok());
    }

    void panelCamera_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("missing device") << "/dev/video-none";
        QTest::newRow("/dev/video0") << "/dev/video0";
    }
    void panelCamera()
    {
        QFETCH(QString, device);
        const bool expected = device == u"/dev/video0"_s;
        if (expected && !PanelCamera::present(device))
            QSKIP("no camera at /dev/video0 on this machine: the panel camera's picture is not tested");
        PanelCamera source(device);
        const CameraShot shot = shotOf(source, QDateTime::currentDateTime());
        QCOMPARE(shot.ok(), expected);
        if (!expected)
            QCOMPARE(shot.failure, u"没有摄像头 /dev/video-none"_s);
    }
};

QTEST_MAIN(TestCameraSources)
#include "TestCameraSources.moc"
