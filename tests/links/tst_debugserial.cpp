/*
 * Runs the serial link against a pseudo-terminal pair, checking both the text-to-setting helpers
 * of SerialSettings and what an open port does. init() builds the hub, selects the DureRidiv
 * engine, attaches a LinkKit console to the hub and starts the pair. Only then does it point a new
 * link at the pair's link end; cleanup() undoes these steps in reverse. Tests open the link, feed
 * bytes with pty_->write and poll the hub and console with QTRY macros for up to kLong. They read
 * failures back as console lines. WithoutRoot makes the permission cases behave alike when the run
 * has root rights.
 */
#include "debugserial.h"
#include "linkkit.h"
#include "serialsettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using LinkKit::kLong;
using LinkKit::Traffic;

// Root may open any device node whatever its mode, so a test run as root becomes the
// unprivileged user "nobody" while this lives (for every thread of the process: the
// C library changes them all). As any other user it does nothing.
class WithoutRoot
{
public:
    // The group is dropped before the user, because setegid needs root and would be refused once
    // the user is nobody. && stops at the first failed step, so dropped_ is true only when all
    // three conditions hold.
    WithoutRoot() : dropped_(::geteuid() == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0) {}
    ~WithoutRoot()
    {
        // Restores in reverse: only after regaining user 0 may the group be set back. A failure
        // aborts the run rather than leave later tests unprivileged.
        if (dropped_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("could not become root again");
    }
    // Not copyable, so one object alone restores the ids.
    WithoutRoot(const WithoutRoot &) = delete;
    WithoutRoot &operator=(const WithoutRoot &) = delete;

private:
    // Used as both the user and the group id.
    static constexpr uid_t kNobody = 65534;
    // Set once in the constructor; the destructor restores the ids only when it is true.
    bool dropped_;
};

// The serial link against a pseudo-terminal pair made by socat, a real hub and the
// text engine of the run tree.
class tst_DebugSerial : public QObject
{
    Q_OBJECT

private slots:
    // The temporary home is handed to LinkKit for the whole run and must be accepted before any
    // test starts.
    void initTestCase() { QVERIFY(LinkKit::prepareEnvironment(home_)); }

    // Order matters: the engine is selected before the console attaches to the hub, and the pair
    // must be started before its link end is handed to the link. The baud is set to 115200 so
    // every test opens from the same known settings.
    void init()
    {
        hub_.reset(new DataHub);
        hub_->set_size(10000);
        QVERIFY(LinkKit::selectEngine(*hub_, "DureRidiv"));
        console_.reset(new LinkKit::Console(*hub_));
        pty_.reset(new LinkKit::PtyPair);
        QVERIFY(pty_->start());
        link_.reset(new DebugSerial);
        link_->set_datahub(hub_.get());
        link_->set_port(pty_->linkEnd());
        link_->set_baud("115200");
    }

    // Reverse of init(): the link goes before the pair it uses and the hub it was given.
    void cleanup()
    {
        link_.reset();
        pty_.reset();
        console_.reset();
        hub_.reset();
    }

    void settingTexts_data()
    {
        // Unknown or wrongly cased texts fall back rather than fail. 9 and empty data bits give
        // Data8, 3 stop bits gives OneStop, and lower-case even and hard give no parity and no
        // flow control. A baud that is not a number gives 0.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("5 data bits") << "databits"
                                     << "5" << int(QSerialPort::Data5);
        QTest::newRow("7 data bits") << "databits"
                                     << "7" << int(QSerialPort::Data7);
        QTest::newRow("9 data bits") << "databits"
                                     << "9" << int(QSerialPort::Data8);
        QTest::newRow("no data bits") << "databits"
                                      << "" << int(QSerialPort::Data8);
        QTest::newRow("1.5 stop bits") << "stopbits"
                                       << "1.5" << int(QSerialPort::OneAndHalfStop);
        QTest::newRow("2 stop bits") << "stopbits"
                                     << "2" << int(QSerialPort::TwoStop);
        QTest::newRow("3 stop bits") << "stopbits"
                                     << "3" << int(QSerialPort::OneStop);
        QTest::newRow("Mark") << "parity"
                              << "Mark" << int(QSerialPort::MarkParity);
        QTest::newRow("Odd") << "parity"
                             << "Odd" << int(QSerialPort::OddParity);
        QTest::newRow("even in lower case") << "parity"
                                            << "even" << int(QSerialPort::NoParity);
        QTest::newRow("Hard") << "flow"
                              << "Hard" << int(QSerialPort::HardwareControl);
        QTest::newRow("Soft") << "flow"
                              << "Soft" << int(QSerialPort::SoftwareControl);
        QTest::newRow("hard in lower case") << "flow"
                                            << "hard" << int(QSerialPort::NoFlowControl);
        QTest::newRow("baud") << "baud"
                              << "921600" << 921600;
        QTest::newRow("baud not a number") << "baud"
                                           << "fast" << 0;
    }

    void settingTexts()
    {
        QFETCH(QString, setting);
        QFETCH(QString, text);
        QFETCH(int, expected);
        int actual = -1;
        // Any setting other than the four names goes to baudRate.
        if (setting == "databits")
            actual = SerialSettings::dataBits(text);
        else if (setting == "stopbits")
            actual = SerialSettings::stopBits(text);
        else if (setting == "parity")
            actual = SerialSettings::parity(text);
        else if (setting == "flow")
            actual = SerialSettings::flowControl(text);
        else
            actual = SerialSettings::baudRate(text);
        QCOMPARE(actual, expected);
    }

    void portInfoJoinsWhatIsKnown()
    {
        // Non-empty parts are joined with ", " and all-empty input gives an empty string.
        QCOMPARE(SerialSettings::portInfo("", "", ""), QString());
        QCOMPARE(SerialSettings::portInfo("USB UART", "", "A1"), QString("USB UART, A1"));
        QCOMPARE(SerialSettings::portInfo("", "Maker", ""), QString("Maker"));
        DebugSerial link;
        // ports_infos gives one entry for each available port.
        QCOMPARE(link.ports_infos().size(), link.available_ports().size());
    }

    // A pseudo-terminal keeps stop bits, flow control and speed (it forces 8N itself),
    // and every descriptor of a terminal sees the same settings.
    void settingsReachTheDevice_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("stopbits");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("twoStops");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<bool>("software");
        QTest::newRow("9600 8N1") << "9600"
                                  << "1"
                                  << "None" << int(B9600) << false << false << false;
        QTest::newRow("921600, 2 stop bits, Hard") << "921600"
                                                   << "2"
                                                   << "Hard" << int(B921600) << true << true << false;
        QTest::newRow("57600, 1.5 stop bits, Soft") << "57600"
                                                    << "1.5"
                                                    << "Soft" << int(B57600) << false << false << true;
        // Neither 3 nor lower-case soft is understood, so one stop bit and no flow control must
        // reach the device.
        QTest::newRow("unknown texts") << "115200"
                                       << "3"
                                       << "soft" << int(B115200) << false << false << false;
    }

    void settingsReachTheDevice()
    {
        QFETCH(QString, baud);
        QFETCH(QString, stopbits);
        QFETCH(QString, flow);
        QFETCH(int, speed);
        QFETCH(bool, twoStops);
        QFETCH(bool, hardware);
        QFETCH(bool, software);
        // Opened first: the port asks for exclusive use once it is open.
        const int fd =
            ::open(QFile::encodeName(pty_->linkEnd()).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        // The descriptor opens without blocking and without becoming the controlling terminal; its
        // settings are read only after the link has opened.
        QVERIFY(fd >= 0);
        link_->set_baud(baud);
        link_->set_stopbits(stopbits);
        link_->set_flow_control(flow);
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        termios tio;
        QCOMPARE(::tcgetattr(fd, &tio), 0);
        ::close(fd);
        // Both the output and the input speed must equal the requested constant.
        QCOMPARE(int(::cfgetospeed(&tio)), speed);
        QCOMPARE(int(::cfgetispeed(&tio)), speed);
        // CSTOPB marks two stop bits, so 1.5 must leave it clear; CRTSCTS marks hardware flow, and
        // IXON with IXOFF software flow.
        QCOMPARE(bool(tio.c_cflag & CSTOPB), twoStops);
        QCOMPARE(bool(tio.c_cflag & CRTSCTS), hardware);
        QCOMPARE(bool(tio.c_iflag & IXON), software);
        QCOMPARE(bool(tio.c_iflag & IXOFF), software);
        // Any line naming the link would mean an error.
        QCOMPARE(console_->count("DebugSerial"), 0);
    }

    // Also a burst far larger than the hub's receive scratch buffer.
    void bytesFlowBothWays()
    {
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);

        QByteArray burst;
        const int lines = 6000;
        for (int k = 0; k < lines; ++k)
            burst += "s:" + QByteArray::number(k) + ",7\n";
        QVERIFY(burst.size() > DataHub::kReceiveScratch);
        int written = 0;
        // The pty may take only part of the burst per call, so each poll writes the unwritten rest
        // and adds what was accepted until the whole burst is in.
        QTRY_VERIFY_WITH_TIMEOUT((written += pty_->write(burst.mid(written))) == burst.size(), kLong);
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), lines, kLong);
        // With exactly 6000 stored, these values must run 0 to 5999 in order: nothing lost or
        // doubled where the scratch buffer refills.
        const QVector<float> first = LinkKit::newestValues(*hub_, 0, lines);
        for (int k = 0; k < lines; ++k)
            QCOMPARE(first.at(k), float(k));

        // The other direction: bytes queued in the hub's out buffer must reach the far end exactly
        // and be echoed on the console.
        hub_->out_buffer()->appendData("ping\n");
        QByteArray received;
        // readAll may hand back the bytes in pieces, so they are gathered across polls.
        QTRY_VERIFY_WITH_TIMEOUT((received += pty_->readAll()) == "ping\n", kLong);
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("ping"), kLong);
        QCOMPARE(console_->count("DebugSerial"), 0);
    }

    // A pseudo-terminal has no modem lines: the wish is kept and said not to hold,
    // and the link carries on.
    void linesWantedOnADeviceWithoutThem()
    {
        // dtr_changed fires on the setter even before open, and the wanted state reads back true.
        QSignalSpy dtrChanged(link_.get(), &DebugSerial::dtr_changed);
        link_->set_dtr(true);
        QCOMPARE(dtrChanged.count(), 1);
        QVERIFY(link_->dtr());

        link_->open();
        // Exactly one link line after open, and still connected with the IO thread running and
        // dtr() true.
        QTRY_COMPARE_WITH_TIMEOUT(console_->count("DebugSerial - "), 1, kLong);
        QVERIFY(link_->connected());
        QVERIFY(link_->ioThreadRunning());
        QVERIFY(link_->dtr());

        QSignalSpy rtsChanged(link_.get(), &DebugSerial::rts_changed);
        link_->set_rts(true);
        QCOMPARE(rtsChanged.count(), 1);
        // Setting RTS while open adds a second line; a sample written next must still be stored.
        QTRY_COMPARE_WITH_TIMEOUT(console_->count("DebugSerial - "), 2, kLong);
        pty_->write("s:1,2\n");
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 1, kLong);
        QVERIFY(link_->connected());
    }

    // Break needs no modem lines: the port takes it and says so.
    void breakOnAPseudoTerminal()
    {
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        LinkKit::EmitCount breakChanged(link_.get(), &DebugSerial::break_enabled_changed);
        link_->set_break_enabled(true);
        // Once for the write, once for the port's notice.
        QTRY_COMPARE_WITH_TIMEOUT(breakChanged.count(), 2, kLong);
        QVERIFY(link_->break_enabled());
        link_->set_break_enabled(false);
        // Switching it off brings two more emissions, four in all.
        QTRY_COMPARE_WITH_TIMEOUT(breakChanged.count(), 4, kLong);
        QVERIFY(!link_->break_enabled());
        pty_->write("s:3,4\n");
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 1, kLong);
        QVERIFY(link_->connected());
        // Break must leave no error line naming the link.
        QCOMPARE(console_->count("DebugSerial"), 0);
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        // An empty port keeps the pty's link end, so the second row fails on the baud text alone.
        QTest::newRow("no such device") << "/nonexistent/ttyPEXO"
                                        << "115200";
        QTest::newRow("baud not a number") << ""
                                           << "fast";
    }

    // The link's own line and the port's, then the link closes.
    void openFailures()
    {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        if (!port.isEmpty())
            link_->set_port(port);
        link_->set_baud(baud);
        LinkKit::EmitCount needClose(link_.get(), &DebugSerial::need_close);
        link_->open();
        // The IO thread must end by itself, with the link never connected.
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        QVERIFY(!link_->connected());
        // need_close must be emitted at least once.
        QTRY_VERIFY_WITH_TIMEOUT(needClose.count() >= 1, kLong);
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).contains("DebugSerial - "), qPrintable(lines.join('|')));
        QVERIFY2(!lines.at(0).contains("DebugSerial - "), qPrintable(lines.join('|')));
        QVERIFY(lines.at(1).endsWith(lines.at(0).section(' ', 1)));
    }

    void permissionAdviceNamesAGroupWorthJoining_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("join");
        // dialout and uucp are named as they stand; a group owned by root or an unknown group
        // falls back to dialout.
        QTest::newRow("dialout") << "dialout"
                                 << "dialout";
        QTest::newRow("uucp elsewhere") << "uucp"
                                        << "uucp";
        QTest::newRow("owned by root") << "root"
                                       << "dialout";
        QTest::newRow("group unknown") << ""
                                       << "dialout";
    }

    void permissionAdviceNamesAGroupWorthJoining()
    {
        QFETCH(QString, group);
        QFETCH(QString, join);
        const QString advice = SerialSettings::permissionAdvice("/dev/ttyUSB0", group);
        QVERIFY2(advice.contains("/dev/ttyUSB0"), qPrintable(advice));
        QVERIFY2(advice.contains(QString("usermod -aG %1 $USER").arg(join)), qPrintable(advice));
        // devicePath puts /dev/ before a bare port name.
        QCOMPARE(SerialSettings::devicePath("ttyUSB0"), QString("/dev/ttyUSB0"));
    }

    void refusedPort_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("advised");
        QTest::newRow("device node the user may not open") << true << true;
        // The same error code, but no group would help.
        QTest::newRow("port held by another program") << false << false;
    }

    // The system's text, the link's line and, only where it helps, what to do.
    void refusedPort()
    {
        QFETCH(bool, unreadable);
        QFETCH(bool, advised);
        // Opened only in the second row, where it holds the port so the link's open is refused.
        QSerialPort holder(pty_->linkEnd());
        // Only the node's own mode may stand in the way, not the private folder of its link.
        const QString folder = QFileInfo(pty_->linkEnd()).path();
        QVERIFY(
            QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther | QFile::ExeGroup));
        if (unreadable) {
            // No permission bits at all, so an unprivileged user cannot open the node.
            QVERIFY(QFile::setPermissions(pty_->linkEnd(), {}));
        } else {
            const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
            // Open to everyone, so only the holder's open keeps the link out.
            QVERIFY(QFile::setPermissions(pty_->linkEnd(), everyone));
            QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        }
        {
            // Unprivileged only while the link opens and its IO thread runs down; the scope ends
            // before the console is read.
            WithoutRoot unprivileged;
            link_->open();
            QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        }
        QVERIFY(!link_->connected());
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), advised ? 3 : 2);
        QVERIFY2(lines.at(1).contains("DebugSerial - "), qPrintable(lines.join('|')));
        if (advised) {
            QVERIFY2(lines.at(0).contains("Permission denied"), qPrintable(lines.join('|')));
            // The advice names the device path and a usermod command.
            QVERIFY2(lines.at(2).contains(pty_->linkEnd()) && lines.at(2).contains("usermod -aG "),
                     qPrintable(lines.join('|')));
        }
    }

    void deviceVanishes()
    {
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        // Stopping the pair while connected must end the IO thread and leave exactly one line, the
        // hang-up notice.
        pty_->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        QVERIFY(!link_->connected());
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).endsWith("DebugSerial - The device hung up."), qPrintable(lines.at(0)));
    }

    void openCloseCycles_data()
    {
        QTest::addColumn<Traffic>("traffic");
        // Flowing is fed by the timer below; FileSending is only passed on to openCloseCycles.
        QTest::newRow("idle") << Traffic::Idle;
        QTest::newRow("bytes flowing") << Traffic::Flowing;
        QTest::newRow("file being sent") << Traffic::FileSending;
    }

    void openCloseCycles()
    {
        QFETCH(Traffic, traffic);
        QTimer feeder;
        if (traffic == Traffic::Flowing) {
            // Writes a sample line into the pty every 2 ms while the cycles run.
            connect(&feeder, &QTimer::timeout, this, [this] { pty_->write("s:1,2\n"); });
            feeder.start(2);
        }
        // 200 open-close rounds. The lambda tells the helper whether the link counts as connected,
        // and an empty result means every round passed.
        const QString failure =
            LinkKit::openCloseCycles(*link_, *hub_, 200, traffic, [this] { return link_->connected(); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Reads away whatever the link sent to the pty during the cycles.
        pty_->readAll();
        QCOMPARE(console_->count("DebugSerial"), 0);
    }

private:
    // Handed to prepareEnvironment and kept for the whole run.
    QTemporaryDir home_;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<LinkKit::Console> console_;
    // Recreated in init() and released after the link in cleanup(), so each test gets a new pair.
    std::unique_ptr<LinkKit::PtyPair> pty_;
    std::unique_ptr<DebugSerial> link_;
};

QTEST_MAIN(tst_DebugSerial)
#include "tst_debugserial.moc"
