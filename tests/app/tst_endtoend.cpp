/*
 * End-to-end tests that start the real program through WindowDriver, act on its QML objects by
 * name and check what a later start restores. Each case builds a Startup on qApp, starts it,
 * drives the link, panels and widgets, closes the window and waits until the data hub's record is
 * no longer busy before the Startup leaves scope. A second Startup in the same case then checks
 * settings, dashboards and samples from the files the first run wrote. init forgets saved
 * configuration, so cases do not see each other's files, and tabs_ carries the first run's tab
 * list into the second half of a case.
 */
#include "windowdriver.h"

// The real program started, driven and closed inside the test, twice in a row where
// the second run must find what the first one left.
class tst_EndToEnd : public WindowDriver
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareSuite()); }
    void init() { forgetConfiguration(); }

    void arrangementAndDataSurviveARestart()
    {
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QObject *links = find("linkPanel");
            // The engine is chosen by its displayed text, "DureRidiv" as it stands, before the
            // link is opened.
            QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "DureRidiv"));
            QMetaObject::invokeMethod(links, "open_or_close");
            QTRY_VERIFY_WITH_TIMEOUT(links->property("connected").toBool(), 10000);
            // Waiting for more than 50 samples ensures the first run has data for the record to
            // store.
            QTRY_VERIFY_WITH_TIMEOUT(run.datahub()->effective_size() > 50 && run.datahub()->num_lines() > 0,
                                     20000);

            call("add_widget", QVariantMap{{"path", "WaveChart"}, {"type", "inside"}});
            call("add_widget", QVariantMap{{"path", "ValueGauge"}, {"type", "custom"}});
            // An empty list adds one command group, which the second run counts as one entry in
            // cmds.
            QMetaObject::invokeMethod(find("commandPanel"), "add_group", Q_ARG(QVariant, QVariantList()));
            // Scale 2.5 on channel 0, checked after the restart.
            QMetaObject::invokeMethod(find("channelPanel"), "set_scale", Q_ARG(QVariant, 0),
                                      Q_ARG(QVariant, 2.5));
            run.datahub()->setProperty("fps", 25);
            root_->setProperty("menu_state", 2);
            // Taken after both widgets are added, so the restored tab count is compared with the
            // final arrangement.
            tabs_ = dashboardCtx().value("tabs").toList();

            window()->close();
            // Files are only complete once the record has finished writing; starting the next run
            // earlier could read partial data.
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
        // Channel entry 0 is requested by index.
        QMetaObject::invokeMethod(find("channelPanel"), "entry", Q_RETURN_ARG(QVariant, entry),
                                  Q_ARG(QVariant, 0));
        // The entry may come back as a QObject or as a map; the scale is read from whichever form
        // arrives.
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
        // Declared outside the first run's scope so the second run can compare against it.
        qreal width = 0;
        {
            Startup run(qApp);
            QVERIFY(start(run));
            openDemoLink(run);
            QObject *bar = find("colorBar");
            QVERIFY(bar->property("auto_fit").toBool());
            // Near the plot's right edge (the automatic-fit button's), by the newest samples.
            QQuickItem *button = item("autoButton");
            // The scene point lies at the button's right edge and four button heights down.
            const QPoint at = button->mapToScene(QPointF(button->width(), button->height() * 4)).toPoint();
            // Three wheel steps of 120, each one standard notch, zoom in far enough to turn off
            // automatic fitting.
            for (int i = 0; i < 3; ++i) {
                QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QGuiApplication::sendEvent(window(), &wheel);
            }
            QVERIFY(!bar->property("auto_fit").toBool());
            width = bar->property("right_index").toReal() - bar->property("left_index").toReal();
            QVERIFY(width > 1);
            // The data start index is size minus effective_size; with a size of 1000 and 200
            // effective samples, data begin at 800, so the window's right edge must be at 800 or
            // beyond.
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
        // Exact equality: the restored window must keep the width measured before closing.
        QCOMPARE(bar->property("right_index").toReal() - bar->property("left_index").toReal(), width);
        QVERIFY(!item("emptyWindowNote")->isVisible());
        window()->close();
    }

    // The decoder script and the reconnect option, set through their controls, are
    // back at the next start.
    void scriptFileAndReconnectSurviveARestart()
    {
        // home_ comes from WindowDriver, so the script path is inside the test's home folder.
        const QString script = home_.path() + "/mine.js";
        {
            Startup run(qApp);
            QVERIFY(start(run));
            QObject *links = find("linkPanel");
            QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "Script"));
            click("engineFile");
            // Each character is sent as one key press to the focused engineFile field; the
            // following Tab must leave the loader holding the full path.
            for (const QChar c : script)
                QTest::keyClick(window(), c.toLatin1());
            QTest::keyClick(window(), Qt::Key_Tab);
            QCOMPARE(run.datahub()->data_engine_loader()->engine_file(), script);
            // Kind 2 is selected before the reconnect control is clicked.
            QMetaObject::invokeMethod(links, "select_kind", Q_ARG(QVariant, 2));
            click("clientReconnect");
            QVERIFY(find("clientReconnect")->property("checked").toBool());
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        Startup again(qApp);
        QVERIFY(start(again));
        // "protocal" is the panel's property name as it stands.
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
            // The opposite of the current setting, so clicking logSent is proven to toggle it
            // whatever the default is.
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
            // Logging started before the link opened, so a non-empty file shows that received data
            // was written.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 10000);
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        // Measured after the first run closed; an unchanged size after the restart shows logging
        // did not start again.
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

    void refusedDocumentsChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("alert");

        // Version 141 lies outside the accepted range of 140 to 140, and the document tries to set
        // fps to 7.
        QTest::newRow("config too new")
            << "pexo+.config.json"
            << QByteArray(R"({"type":"config","vnumber":141,"ctx":{"datahub_global":{"fps":7}}})")
            << QStringList{"config脚本版本太新，无法加载。", "要求版本: 140~140, 此脚本版本: 141"};
        // A valid version but the wrong type for the tabviews file.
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
        // The document is planted before the program starts, so the refusal happens during
        // loading.
        QVERIFY(QDir().mkpath(contextDir()));
        QFile out(contextDir() + "/" + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(document);
        out.close();

        Startup run(qApp);
        QVERIFY(start(run));
        // fps 7 would appear only if the refused document had been applied.
        QVERIFY(run.datahub()->property("fps").toInt() != 7);
        const QString text = find("alertPanel")->property("current_text").toString();
        // Each expected part must appear in the alert text; the full text is printed on failure.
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
        // The file is passed as a file URL string, the form a drop delivers.
        call("open_dropped", QUrl::fromLocalFile(out.fileName()).toString());
        // Confirms only while the box is visible and asking, so cases that raise no prompt run the
        // same expression harmlessly.
        QQmlExpression confirm(qmlContext(root_), root_,
                               "if (confirmBox.visible && confirmBox.asking) confirmBox.action()");
        confirm.evaluate();
        QVERIFY(!confirm.hasError());
        QCOMPARE(dashboardCtx().value("tabs").toList().size(), tabs);
        QCOMPARE(root_->property("detached_windows").toList().size(), windows);
        // Polled, since samples from a dropped record arrive after loading.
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
        // Written with the Chinese title, so the English run must renumber it rather than show the
        // stored text.
        tabs.write(R"({"type":"tabviews","vnumber":140,"ctx":[{"tabs":[{"name":"仪表盘 1","widgets":[)"
                   R"({"path":"WaveChart","type":"inside","ctx":{}}]}]}]})");
        tabs.close();
        // The saved choice makes this run start in English.
        QFile language(ConfigStore::configDirPath() + "/language");
        QVERIFY(language.open(QIODevice::WriteOnly));
        language.write("English");
        language.close();

        Startup run(qApp);
        QVERIFY(start(run));
        QCOMPARE(textOf("tabButton0"), QString("Dashboard 1"));
        // Labels tab0 to tab3 are the left panel's tab buttons, each checked for truncation under
        // the English labels.
        for (const char *tab : {"tab0", "tab1", "tab2", "tab3"}) {
            QQuickItem *button = findItem(window()->contentItem(), QString::fromLatin1(tab));
            QVERIFY2(button, tab);
            QVERIFY2(!item("tabLabel", button)->property("truncated").toBool(), tab);
        }
        // Tab 0 holds a WaveChart, so the strip shows; the added tab has no chart, so it hides.
        QVERIFY(find("colorBar")->property("visible").toBool());
        click("addTab");
        QTRY_COMPARE(textOf("tabButton1"), QString("Dashboard 2"));
        QTRY_VERIFY(!find("colorBar")->property("visible").toBool());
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
            // The chosen size, which the record load must not leave replaced.
            run.datahub()->setProperty("size", 2000);
            window()->close();
            QTRY_VERIFY(!run.datahub()->record_busy());
        }
        // A long record, so that loading it outlasts restoring the settings.
        QFile record(recordFile());
        QVERIFY(record.open(QIODevice::Append));
        // 200000 rows of ten bytes each add 2,000,000 bytes, so the record load outlasts restoring
        // settings.
        const QByteArray rows = QByteArray("1,2,3,4,5\n").repeated(200000);
        QCOMPARE(record.write(rows), qint64(rows.size()));
        record.close();

        Startup run(qApp);
        QVERIFY(start(run));
        // The size is checked only after the load ends, since loading can enlarge the store
        // meanwhile.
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
        // Settings are still saved on close, while the record file is written only when samples
        // exist.
        QVERIFY(QFileInfo::exists(contextDir() + "/pexo+.config.json"));
        QVERIFY(!QFileInfo::exists(recordFile()));
    }

private:
    QVariantList tabs_;
};

QTEST_MAIN(tst_EndToEnd)
#include "tst_endtoend.moc"
