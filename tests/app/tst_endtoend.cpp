#include "configstore.h"
#include "datahub.h"
#include "documentwarnings.h"
#include "dyntranslator.h"
#include "startup.h"
#include "temphome.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The real program started, driven and closed inside the test, twice in a row where
// the second run must find what the first one left.
class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qApp->setQuitOnLastWindowClosed(false);
        DocumentWarnings::install();
    }

    void init() { QDir(configRoot()).removeRecursively(); }

    void arrangementAndDataSurviveARestart()
    {
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QObject *links = find("linkPanel");
            QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "DureRidiv"));
            QMetaObject::invokeMethod(links, "open_or_close");
            QTRY_VERIFY_WITH_TIMEOUT(links->property("connected").toBool(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(run.datahub()->effective_size() > 50 && run.datahub()->num_lines() > 0,
                                     20000);

            call("add_widget", QVariantMap{{"path", "WaveChart"}, {"type", "inside"}});
            call("add_widget", QVariantMap{{"path", "ValueGauge"}, {"type", "custom"}});
            QMetaObject::invokeMethod(find("commandPanel"), "add_group", Q_ARG(QVariant, QVariantList()));
            QMetaObject::invokeMethod(find("channelPanel"), "set_scale", Q_ARG(QVariant, 0),
                                      Q_ARG(QVariant, 2.5));
            run.datahub()->setProperty("fps", 25);
            root_->setProperty("menu_state", 2);
            tabs_ = dashboardCtx().value("tabs").toList();

            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        for (const char *name : {"pexo+.config.json", "pexo+.tabviews.json", "pexo+.cmds.json"})
            QVERIFY2(QFileInfo::exists(contextDir() + "/" + name), name);
        QVERIFY(QFileInfo::exists(recordFile()));

        Startup again(qApp);
        QVERIFY(start(again));
        // The first run's tab plus the chart and the gauge added to it.
        const QVariantList tabs = dashboardCtx().value("tabs").toList();
        QCOMPARE(tabs.size(), tabs_.size());
        const QVariantList widgets = tabs.first().toMap().value("widgets").toList();
        QStringList paths;
        for (const QVariant &widget : widgets)
            paths << widget.toMap().value("path").toString();
        QCOMPARE(paths, QStringList({"WaveChart", "WaveChart", "ValueGauge"}));
        QCOMPARE(find("commandPanel")->property("cmds").toList().size(), 1);
        QVariant entry;
        QMetaObject::invokeMethod(find("channelPanel"), "entry", Q_RETURN_ARG(QVariant, entry),
                                  Q_ARG(QVariant, 0));
        QCOMPARE(entry.value<QObject *>() ? entry.value<QObject *>()->property("scale").toDouble()
                                          : entry.toMap().value("scale").toDouble(),
                 2.5);
        QTRY_VERIFY(again.datahub()->effective_size() > 50);
        QCOMPARE(again.datahub()->property("fps").toInt(), 25);
        QCOMPARE(root_->property("menu_state").toInt(), 2);
        window()->close();
    }

    // A chart zoomed in with the wheel shows the samples of that window again at the
    // next start, as they arrive, without going back to the automatic fit.
    void zoomedChartWindowShowsDataAfterARestart()
    {
        qreal width = 0;
        {
            Startup run(qApp);
            QVERIFY(start(run));
            openDemoLink(run);
            QObject *bar = find("colorBar");
            QVERIFY(bar->property("auto_fit").toBool());
            // Near the plot's right edge (the automatic-fit button's), by the newest samples.
            QQuickItem *button = item("autoButton");
            const QPoint at = button->mapToScene(QPointF(button->width(), button->height() * 4)).toPoint();
            for (int i = 0; i < 3; ++i) {
                QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QGuiApplication::sendEvent(window(), &wheel);
            }
            QVERIFY(!bar->property("auto_fit").toBool());
            width = bar->property("right_index").toReal() - bar->property("left_index").toReal();
            QVERIFY(width > 1);
            QVERIFY(bar->property("right_index").toReal() >=
                    run.datahub()->size() - run.datahub()->effective_size());
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        Startup again(qApp);
        QVERIFY(start(again));
        openDemoLink(again);
        QObject *bar = find("colorBar");
        DataHub *hub = again.datahub();
        QVERIFY(!bar->property("auto_fit").toBool());
        // The window keeps its width and lies among the stored samples, not in the
        // empty part of the store before them.
        QTRY_VERIFY2(bar->property("right_index").toReal() >= hub->size() - hub->effective_size(),
                     qPrintable(QString("window %1..%2, data from %3 of %4")
                                    .arg(bar->property("left_index").toReal())
                                    .arg(bar->property("right_index").toReal())
                                    .arg(hub->size() - hub->effective_size())
                                    .arg(hub->size())));
        QCOMPARE(bar->property("right_index").toReal() - bar->property("left_index").toReal(), width);
        QVERIFY(!item("emptyWindowNote")->isVisible());
        window()->close();
    }

    // The decoder script and the reconnect option, set through their controls, are
    // back at the next start.
    void scriptFileAndReconnectSurviveARestart()
    {
        const QString script = home_.path() + "/mine.js";
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QObject *links = find("linkPanel");
            QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "Script"));
            click("engineFile");
            for (const QChar c : script)
                QTest::keyClick(window(), c.toLatin1());
            QTest::keyClick(window(), Qt::Key_Tab);
            QCOMPARE(run.datahub()->data_engine_loader()->engine_file(), script);
            QMetaObject::invokeMethod(links, "select_kind", Q_ARG(QVariant, 2));
            click("clientReconnect");
            QVERIFY(find("clientReconnect")->property("checked").toBool());
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        Startup again(qApp);
        QVERIFY(start(again));
        QCOMPARE(find("linkPanel")->property("protocal").toString(), "Script");
        QCOMPARE(textOf("engineFile"), script);
        QCOMPARE(again.datahub()->data_engine_loader()->engine_file(), script);
        QVERIFY(find("clientReconnect")->property("checked").toBool());
        window()->close();
    }

    // Logging started from the console's toolbar writes what the link receives; its
    // settings are back at the next start, but it does not start by itself.
    void consoleLogFromTheToolbarSurvivesARestart()
    {
        const QString path = home_.path() + "/console.log";
        bool logSent = false;
        {
            Startup run(qApp);
            QVERIFY(start(run));
            ConsoleLogger *logger = run.datahub()->console_logger();
            logSent = !logger->log_sent();
            click("logButton");
            QTRY_VERIFY(find("logPopup")->property("opened").toBool());
            click("logFile");
            typeText(path);
            click("logSent");
            click("logStartButton");
            QVERIFY(logger->running());
            QCOMPARE(logger->file(), path);
            QCOMPARE(logger->log_sent(), logSent);
            QObject *links = find("linkPanel");
            QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "DureRidiv"));
            QMetaObject::invokeMethod(links, "open_or_close");
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 10000);
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        const qint64 written = QFileInfo(path).size();
        QVERIFY(written > 0);
        Startup again(qApp);
        QVERIFY(start(again));
        ConsoleLogger *logger = again.datahub()->console_logger();
        QCOMPARE(logger->file(), path);
        QCOMPARE(logger->log_sent(), logSent);
        QVERIFY(!logger->running());
        QCOMPARE(QFileInfo(path).size(), written);
        window()->close();
    }

    // A TCP link whose server goes away shows that it is reconnecting, down to the
    // window's status strip, and is back by itself when the server returns.
    void droppedLinkReconnectsInTheWindow()
    {
        Startup run(qApp);
        QVERIFY(start(run));
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        QObject *links = find("linkPanel");
        QMetaObject::invokeMethod(
            links, "set_ctx",
            Q_ARG(QVariant, QVariantMap({{"link_type_combo", 2},
                                         {"tcp_client", QVariantMap({{"server_ip", "127.0.0.1"},
                                                                     {"server_port", QString::number(port)},
                                                                     {"reconnect", false}})}})));
        click("clientReconnect");
        click("openButton");
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QTRY_VERIFY(links->property("link_connected").toBool());

        server.close();
        peer->abort();
        QTRY_VERIFY_WITH_TIMEOUT(links->property("reconnecting").toBool(), 10000);
        QVERIFY2(textOf("statusLinkState").startsWith(QString::fromUtf8("重连中")),
                 qPrintable(textOf("statusLinkState")));
        QVERIFY(server.listen(QHostAddress::LocalHost, port));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        peer.reset(server.nextPendingConnection());
        QTRY_VERIFY(links->property("link_connected").toBool());
        QVERIFY(!links->property("reconnecting").toBool());
        QVERIFY(textOf("statusLinkState").startsWith(QString::fromUtf8("已连接")));
        click("openButton");
        QTRY_VERIFY(!links->property("connected").toBool());
        window()->close();
    }

    void refusedDocumentsChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("alert");

        QTest::newRow("config too new")
            << "pexo+.config.json"
            << QByteArray(R"({"type":"config","vnumber":141,"ctx":{"datahub_global":{"fps":7}}})")
            << QStringList{"config脚本版本太新，无法加载。", "要求版本: 140~140, 此脚本版本: 141"};
        QTest::newRow("tab where tabviews belong")
            << "pexo+.tabviews.json"
            << QByteArray(R"({"type":"tab","vnumber":140,"ctx":{"name":"x","widgets":[]}})")
            << QStringList{"tabviews脚本类型不对，无法加载。", "要求类型: tabviews, 当前类型: tab"};
    }

    void refusedDocumentsChangeNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, document);
        QFETCH(QStringList, alert);
        QVERIFY(QDir().mkpath(contextDir()));
        QFile out(contextDir() + "/" + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(document);
        out.close();

        Startup run(qApp);
        QVERIFY(start(run));
        QVERIFY(run.datahub()->property("fps").toInt() != 7);
        const QString text = find("alertPanel")->property("current_text").toString();
        for (const QString &part : alert)
            QVERIFY2(text.contains(part), qPrintable(text));
        // Nothing from the refused tab view: the first-run dashboard instead.
        QCOMPARE(dashboardCtx().value("tabs").toList().size(), 1);
        window()->close();
    }

    void documentsOpenedByHand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("samples");

        // The first-run dashboard holds one tab with a chart, so it is not empty.
        QTest::newRow("tab joins the current view")
            << "one.tab.json"
            << QByteArray(R"({"type":"tab","vnumber":140,"ctx":{"name":"Hand","widgets":[]}})") << 2 << 0
            << 0;
        QTest::newRow("tab view opens a window")
            << "one.tabview.json"
            << QByteArray(R"({"type":"tabview","vnumber":140,"ctx":{"tabs":[{"name":"A","widgets":[]}]}})")
            << 1 << 1 << 0;
        QTest::newRow("tab views replace everything")
            << "all.tabviews.json"
            << QByteArray(
                   R"({"type":"tabviews","vnumber":140,"ctx":[{"tabs":[{"name":"A"},{"name":"B"}]},{"tabs":[]}]})")
            << 2 << 1 << 0;
        QTest::newRow("record") << "data.csv" << QByteArray("a,b\r\n1,2\r\n3,4\r\n5,6\r\n") << 1 << 0 << 3;
        QTest::newRow("other files are ignored") << "notes.txt" << QByteArray("x") << 1 << 0 << 0;
    }

    // Dropped on the window, then confirmed.
    void documentsOpenedByHand()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, document);
        QFETCH(int, tabs);
        QFETCH(int, windows);
        QFETCH(int, samples);
        QTemporaryDir dir;
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(document);
        out.close();

        Startup run(qApp);
        QVERIFY(start(run));
        call("open_dropped", QUrl::fromLocalFile(out.fileName()).toString());
        QQmlExpression confirm(qmlContext(root_), root_,
                               "if (confirmBox.visible && confirmBox.asking) confirmBox.action()");
        confirm.evaluate();
        QVERIFY(!confirm.hasError());
        QCOMPARE(dashboardCtx().value("tabs").toList().size(), tabs);
        QCOMPARE(root_->property("detached_windows").toList().size(), windows);
        QTRY_COMPARE(run.datahub()->effective_size(), samples);
        window()->close();
    }

    // The tab a first run in Chinese saved under its default title, read by a run in
    // English: it is numbered like the tabs added now, and the range strip under the
    // dashboards serves only the tabs that hold a chart. The left panel's longer
    // English tab labels are shown whole.
    void numberedTabsFollowTheLanguage()
    {
        QVERIFY(QDir().mkpath(contextDir()));
        QFile tabs(contextDir() + "/pexo+.tabviews.json");
        QVERIFY(tabs.open(QIODevice::WriteOnly));
        tabs.write(R"({"type":"tabviews","vnumber":140,"ctx":[{"tabs":[{"name":"仪表盘 1","widgets":[)"
                   R"({"path":"WaveChart","type":"inside","ctx":{}}]}]}]})");
        tabs.close();
        QFile language(ConfigStore::configDirPath() + "/language");
        QVERIFY(language.open(QIODevice::WriteOnly));
        language.write("English");
        language.close();

        Startup run(qApp);
        QVERIFY(start(run));
        QCOMPARE(textOf("tabButton0"), QString("Dashboard 1"));
        for (const char *tab : {"tab0", "tab1", "tab2", "tab3"}) {
            QQuickItem *button = findItem(window()->contentItem(), QString::fromLatin1(tab));
            QVERIFY2(button, tab);
            QVERIFY2(!item("tabLabel", button)->property("truncated").toBool(), tab);
        }
        QVERIFY(find("colorBar")->property("visible").toBool());
        click("addTab");
        QTRY_COMPARE(textOf("tabButton1"), QString("Dashboard 2"));
        QTRY_VERIFY(!find("colorBar")->property("visible").toBool());
        window()->close();
    }

    // A first run in English, through the left panel: the command added reads in
    // English, and gauges added with "+" over the chart all show.
    void firstRunAddsInEnglish()
    {
        QVERIFY(QDir().mkpath(ConfigStore::configDirPath()));
        QFile language(ConfigStore::configDirPath() + "/language");
        QVERIFY(language.open(QIODevice::WriteOnly));
        language.write("English");
        language.close();

        Startup run(qApp);
        QVERIFY(start(run));
        click(findItem(window()->contentItem(), "tab1"));
        click("addCommand");
        QTRY_COMPARE(
            find("commandPanel")->property("cmds").toList().value(0).toMap().value("name").toString(),
            QString("Command 1"));
        QTest::keyClick(window(), Qt::Key_Escape);

        click(findItem(window()->contentItem(), "tab2"));
        for (int i = 0; i < 5; ++i) {
            QQuickItem *add = findItem(window()->contentItem(), "addWidget_ValueGauge");
            QVERIFY(add);
            click(add);
        }
        QObject *dashboard = find("dashboard");
        QQmlExpression rects(qmlContext(dashboard), dashboard,
                             "current_tab.widgets().slice(1).map(function (w) {"
                             " return Qt.rect(w.x, w.y, w.width, w.height) })");
        const QVariantList gauges = rects.evaluate().toList();
        QVERIFY(!rects.hasError());
        QCOMPARE(gauges.size(), 5);
        // The tab has no room for five whole gauges beside each other: each shows at
        // least half of itself under those added after it.
        for (int i = 0; i < gauges.size(); ++i) {
            const QRectF gauge = gauges[i].toRectF();
            double hidden = 0;
            for (int j = i + 1; j < gauges.size(); ++j) {
                const QRectF over = gauge.intersected(gauges[j].toRectF());
                hidden += over.width() * over.height();
            }
            QVERIFY2(hidden < gauge.width() * gauge.height() / 2, qPrintable(QString::number(i)));
        }
        window()->close();
    }

    // Switching the language re-reads the documents' bindings; what the user set in
    // the link form stays as set.
    void linkSettingsSurviveALanguageSwitch()
    {
        Startup run(qApp);
        QVERIFY(start(run));
        choose(item("kindCombo"), 0);
        choose(item("serialParity"), 1);
        choose(item("serialFlow"), 1);
        // A rate of the device's own, typed into the box.
        click(item("serialBaud"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText("256000");
        QCOMPARE(item("serialBaud")->property("editText").toString(), QString("256000"));

        click("languageButton");
        QQuickItem *english = nullptr;
        QVERIFY(
            QTest::qWaitFor([&] { return (english = findText(window()->contentItem(), "English")); }, 5000));
        click(english);
        QTRY_COMPARE(run.translator()->language_file_name(), QString("English"));

        QCOMPARE(item("serialBaud")->property("editText").toString(), QString("256000"));
        QCOMPARE(item("serialParity")->property("currentText").toString(), QString("Even"));
        QCOMPARE(item("serialFlow")->property("currentText").toString(), QString("Hard"));
        window()->close();
    }

    // The saved record loads into a store made large enough for all of it; the size the
    // user chose comes back once it is in, whichever of the two finishes first.
    void chosenStoreSizeSurvivesTheRecordLoad()
    {
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QMetaObject::invokeMethod(find("linkPanel"), "open_or_close");
            QTRY_VERIFY_WITH_TIMEOUT(run.datahub()->effective_size() > 50, 20000);
            run.datahub()->setProperty("size", 2000);
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        // A long record, so that loading it outlasts restoring the settings.
        QFile record(recordFile());
        QVERIFY(record.open(QIODevice::Append));
        const QByteArray rows = QByteArray("1,2,3,4,5\n").repeated(200000);
        QCOMPARE(record.write(rows), qint64(rows.size()));
        record.close();

        Startup run(qApp);
        QVERIFY(start(run));
        QTRY_VERIFY_WITH_TIMEOUT(!run.datahub()->record_busy(), 20000);
        QTRY_COMPARE(run.datahub()->property("size").toInt(), 2000);
        QVERIFY(run.datahub()->effective_size() > 0);
        window()->close();
    }

    void aRunWithoutSamplesLeavesNoRecord()
    {
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QCOMPARE(run.datahub()->effective_size(), 0);
            window()->close();
        }
        QVERIFY(QFileInfo::exists(contextDir() + "/pexo+.config.json"));
        QVERIFY(!QFileInfo::exists(recordFile()));
    }

    // The checksum chosen in the send box and a reply rule typed into the rules panel,
    // both used against a peer on the loopback interface, then again after a restart.
    void checksumAndRepliesThroughTheWindow()
    {
        {
            Startup run(qApp);
            QVERIFY(start(run));
            std::unique_ptr<QTcpSocket> peer = openTcpLink();
            QVERIFY(peer);

            // CRC-16/MODBUS is the fifth entry of the checksum list.
            choose(item("checksumCombo", find("sendChecksum")), 4);
            QTRY_COMPARE(zone("checksum").toString(), QString("crc16-modbus"));
            QVERIFY(item("checksumOrderCombo", find("sendChecksum"))->isVisible());
            sendHex("01 03 00 0A 00 02");
            QCOMPARE(readAtLeast(*peer, 8), QByteArray::fromHex("01 03 00 0A 00 02 E4 09"));

            root_->setProperty("menu_state", 3);
            QQuickItem *panel = item("replyPanel");
            click(item("addRule", panel));
            click(item("matchField", panel));
            typeText("PING");
            click(item("replyField", panel));
            typeText("PONG\\r\\n");
            peer->write("xxPING");
            QCOMPARE(readAtLeast(*peer, 6), QByteArray("PONG\r\n"));
            // Switched off, the rule stays quiet.
            click(item("ruleSwitch", panel));
            QVERIFY(!run.datahub()->auto_reply()->active());
            click(item("ruleSwitch", panel));
            QVERIFY(run.datahub()->auto_reply()->active());
            window()->close();
        }

        Startup again(qApp);
        QVERIFY(start(again));
        QCOMPARE(zone("checksum").toString(), QString("crc16-modbus"));
        QCOMPARE(again.datahub()->auto_reply()->rule_count(), 1);
        std::unique_ptr<QTcpSocket> peer = openTcpLink();
        QVERIFY(peer);
        peer->write("PING");
        QCOMPARE(readAtLeast(*peer, 6), QByteArray("PONG\r\n"));
        sendHex("01 03 00 0A 00 02");
        QCOMPARE(readAtLeast(*peer, 8), QByteArray::fromHex("01 03 00 0A 00 02 E4 09"));
        window()->close();
    }

private:
    // Points the link panel at a server of the test's own and presses the open button;
    // the server's end of the connection, or null.
    std::unique_ptr<QTcpSocket> openTcpLink()
    {
        if (!server_.isListening() && !server_.listen(QHostAddress::LocalHost))
            return nullptr;
        root_->setProperty("menu_state", 0);
        QObject *links = find("linkPanel");
        const QVariantMap ctx{
            {"link_type_combo", 2},
            {"protocol_combo", "KesaTorin"},
            {"tcp_client", QVariantMap{{"server_ip", "127.0.0.1"},
                                       {"server_port", QString::number(server_.serverPort())}}}};
        QMetaObject::invokeMethod(links, "set_ctx", Q_ARG(QVariant, ctx));
        click(item("openButton"));
        if (!QTest::qWaitFor([&] { return server_.hasPendingConnections(); }, 10000))
            return nullptr;
        std::unique_ptr<QTcpSocket> peer(server_.nextPendingConnection());
        if (!QTest::qWaitFor([&] { return links->property("connected").toBool(); }, 10000))
            return nullptr;
        return peer;
    }

    // The demo link, open and some hundred samples in.
    void openDemoLink(Startup &run)
    {
        QObject *links = find("linkPanel");
        QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "DureRidiv"));
        QMetaObject::invokeMethod(links, "open_or_close");
        QTRY_VERIFY_WITH_TIMEOUT(links->property("connected").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.datahub()->effective_size() > 400, 20000);
    }

    // Types hexadecimal text into the send box, without a line end, and presses send.
    void sendHex(const QString &hex)
    {
        QQmlExpression mode(
            qmlContext(root_), root_,
            "frame.ref_tx_rx_zone.set_mode(true, false); frame.ref_tx_rx_zone.append_index = 0");
        mode.evaluate();
        QVERIFY(!mode.hasError());
        QQuickItem *box = item("sendBox");
        box->setProperty("text", QString());
        click(box);
        typeText(hex);
        click(item("sendButton"));
    }

    // A property of the send box's zone.
    QVariant zone(const char *name) const
    {
        return QQmlExpression(qmlContext(root_), root_, QString("frame.ref_tx_rx_zone.") + name).evaluate();
    }

    static QByteArray readAtLeast(QTcpSocket &peer, int size)
    {
        QByteArray received;
        QTest::qWaitFor(
            [&] {
                received += peer.readAll();
                return received.size() >= size;
            },
            10000);
        return received;
    }

    // Found among the object children or, for the delegates of a view, among the
    // visual ones.
    QQuickItem *item(const char *name, QObject *within = nullptr) const
    {
        const QString wanted = QString::fromLatin1(name);
        QObject *root = within ? within : root_;
        auto *found = root->findChild<QQuickItem *>(wanted);
        if (!found)
            found = visualChild(qobject_cast<QQuickItem *>(root), wanted);
        if (!found)
            qFatal("no item named %s", name);
        return found;
    }

    static QQuickItem *visualChild(QQuickItem *parent, const QString &name)
    {
        if (!parent)
            return nullptr;
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = visualChild(child, name))
                return found;
        }
        return nullptr;
    }

    // Opens a combo box and clicks entry `index` of its list. An editable box opens
    // from its arrow; a click on its text only places the cursor.
    void choose(QQuickItem *combo, int index)
    {
        auto *arrow = combo->property("indicator").value<QQuickItem *>();
        click(combo->property("editable").toBool() && arrow ? arrow : combo);
        auto *popup = combo->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QQuickItem *entry = nullptr;
        QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                          Q_ARG(int, index)));
        QVERIFY(entry);
        click(entry);
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    // Key by key into the item with the focus.
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target->isVisible());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(50);
    }

    bool start(Startup &run)
    {
        if (!run.start(QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"))))
            return false;
        root_ = run.engine()->rootObjects().first();
        // Start-up counts as finished once the saved tabs are back.
        return QTest::qWaitFor([this] { return root_->property("restored").toBool(); }, 10000);
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root_); }

    QObject *find(const char *name) const
    {
        auto *object = root_->findChild<QObject *>(QString::fromLatin1(name));
        if (!object)
            qFatal("no object named %s", name);
        return object;
    }

    // The shown item of that name: delegates of views and bars are no QObject
    // children of the window, only items in its scene.
    static QQuickItem *findItem(QQuickItem *under, const QString &name)
    {
        for (QQuickItem *child : under->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // A shown item reading that text: menu entries have no name.
    static QQuickItem *findText(QQuickItem *under, const QString &text)
    {
        for (QQuickItem *child : under->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = findText(child, text))
                return found;
        }
        return nullptr;
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = findItem(window()->contentItem(), QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // A left click in the middle of the named item, through the window.
    void click(const char *name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(name));
        QVERIFY(item && item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void call(const char *method, const QVariant &arg)
    {
        QVERIFY(QMetaObject::invokeMethod(root_, method, Q_ARG(QVariant, arg)));
    }

    QVariantMap dashboardCtx() const
    {
        QVariant ctx;
        QMetaObject::invokeMethod(find("dashboard"), "get_ctx", Q_RETURN_ARG(QVariant, ctx));
        return ctx.toMap();
    }

    QString configRoot() const { return home_.path() + "/.config"; }
    static QString contextDir() { return ConfigStore::versionedRootPath() + "/context"; }
    // The record sits beside the versioned root, not inside it.
    static QString recordFile() { return ConfigStore::configDirPath() + "/pexo+.datas.csv"; }

    TempHome home_;
    QTcpServer server_;
    QObject *root_ = nullptr;
    QVariantList tabs_;
};

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
