#include "windowdriver.h"

// What a person does in one run of the real window: controls that reach their
// handlers, links that come back, texts in the chosen language.
class tst_WindowPaths : public WindowDriver
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareSuite()); }
    void init() { forgetConfiguration(); }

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
};

QTEST_MAIN(tst_WindowPaths)
#include "tst_windowpaths.moc"
