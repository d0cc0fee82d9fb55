#include "dataengineloader.h"
#include "datahub.h"
#include "debugdemo.h"
#include "linkkit.h"

#include <QTemporaryDir>
#include <QtTest>

// The engine is the user's to switch at any time, also while a link's I/O thread
// decodes with it.
class tst_EngineSwitch : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() { QVERIFY(LinkKit::prepareEnvironment(home_)); }

    void switchedWhileTheDemoStreams()
    {
        DataHub hub;
        hub.set_size(10000);
        QVERIFY(LinkKit::selectEngine(hub, "VuraDadiz"));
        DataEngineLoader *loader = hub.data_engine_loader();
        // The engines that decode without a file of the user's; the script engine
        // would only report its missing script on every chunk.
        QList<int> engines;
        for (const char *name : {"DureRidiv", "VuraDadiz", "KesaTorin"})
            engines << loader->name_list().indexOf(name);
        QVERIFY(!engines.contains(-1));

        DebugDemo link;
        link.set_datahub(&hub);
        link.set_protocal("VuraDadiz");
        link.open();
        QTRY_VERIFY_WITH_TIMEOUT(hub.effective_size() > 0, LinkKit::kLong);

        for (int round = 0; round < 200; ++round) {
            loader->selectEngine(engines.at(round % engines.size()));
            LinkKit::newestValues(hub, 0, 16);
            QCoreApplication::processEvents();
        }

        // With its own engine back the stream fills the store again.
        loader->selectEngine(engines.at(1));
        hub.clear();
        QTRY_VERIFY_WITH_TIMEOUT(hub.effective_size() > 100, LinkKit::kLong);
        QVERIFY(hub.num_lines() > 0);
        link.close();
    }
};

QTEST_MAIN(tst_EngineSwitch)
#include "tst_engineswitch.moc"
