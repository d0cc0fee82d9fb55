/*
 * Checks Cmd, a tree of commands that apply_json loads from JSON and out_cmd walks. apply_json
 * takes the object and the node's position, and each child's position is its parent's position
 * plus its index in subCmds. out_cmd returns the next node to send, or null when done. Leaves
 * repeat loop_count times, groups send their children in order and then return themselves once per
 * pass, and -1 never ends. Further tests cover field defaults and limits, the checksum and tail in
 * data(), position lookups, reset and clean, and a cap on load depth.
 */
#include "cmd.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Joins the indices with dots, so {7, 0, 1} reads "7.0.1" and an empty position reads as an empty
// string.
QString positionText(const QList<int> &position)
{
    QStringList parts;
    for (int index : position)
        parts << QString::number(index);
    return parts.join('.');
}

} // namespace

class tst_Cmd : public QObject
{
    Q_OBJECT

private slots:
    // Each step is the position of the node out_cmd() gives ("7" is the root), or
    // "end" once it gives nothing.
    void sendOrder_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QStringList>("steps");
        // A leaf sent once per pass, used as a child in several rows.
        const QByteArray leaf1 = R"({"loop_count": 1, "cmd_hex": "01"})";
        QTest::newRow("leaf three times")
            << QByteArray(R"({"loop_ms": 100, "loop_count": 3, "cmd_hex": "AA"})")
            << QStringList{"7", "7", "7", "end", "end"};
        QTest::newRow("leaf never") << QByteArray(R"({"loop_count": 0})") << QStringList{"end"};
        // A count of -1 never ends; the row checks only six steps.
        QTest::newRow("leaf without end")
            << QByteArray(R"({"loop_count": -1})") << QStringList{"7", "7", "7", "7", "7", "7"};
        // Each pass sends the children in order and then returns the group itself, as its pause,
        // before the next pass.
        QTest::newRow("group cycles with its pause")
            << QByteArray(R"({"is_group": true, "loop_count": 2, "subCmds": [)" + leaf1 + "," + leaf1 + "]}")
            << QStringList{"7.0", "7.1", "7", "7.0", "7.1", "7", "end"};
        // A child with loop_on false is skipped despite its count of 5, and the leaf after it
        // keeps index 1.
        QTest::newRow("switched-off node skipped")
            << QByteArray(
                   R"({"is_group": true, "loop_count": 1, "subCmds": [{"loop_on": false, "loop_count": 5},)" +
                   leaf1 + "]}")
            << QStringList{"7.1", "7", "end"};
        // The inner group runs both of its passes inside every outer pass.
        QTest::newRow("nested groups repeat in full")
            << QByteArray(
                   R"({"is_group": true, "loop_count": 2, "subCmds": [{"is_group": true, "loop_count": 2,
                              "subCmds": [)" +
                   leaf1 + "]}," + leaf1 + "]}")
            << QStringList{"7.0.0", "7.0",   "7.0.0", "7.0", "7.1", "7",  "7.0.0",
                           "7.0",   "7.0.0", "7.0",   "7.1", "7",   "end"};
        // A group with no children still returns itself once per pass.
        QTest::newRow("empty group pauses")
            << QByteArray(R"({"is_group": true, "loop_count": 2})") << QStringList{"7", "7", "end"};
        QTest::newRow("switched-off root")
            << QByteArray(R"({"loop_on": false, "loop_count": -1})") << QStringList{"end"};
        // Values of the wrong JSON type fall back to defaults: the string "true" does not make a
        // group and the string "3" leaves the count at 0, so nothing is sent.
        QTest::newRow("wrong types take defaults")
            << QByteArray(R"({"is_group": "true", "loop_count": "3", "loop_on": 0, "subCmds": 5})")
            << QStringList{"end"};
        QTest::newRow("subCmds ignored on a leaf")
            << QByteArray(R"({"loop_count": 1, "subCmds": [)" + leaf1 + "]}") << QStringList{"7", "end"};
        // A non-object entry loads no node but still uses index 0, so the leaf is 7.1.
        QTest::newRow("non-object child keeps its index")
            << QByteArray(R"({"is_group": true, "loop_count": 1, "subCmds": [3, )" + leaf1 + "]}")
            << QStringList{"7.1", "7", "end"};
        // 2.9 is truncated to 2, not rounded.
        QTest::newRow("fractional count truncated")
            << QByteArray(R"({"loop_count": 2.9})") << QStringList{"7", "7", "end"};
    }

    void sendOrder()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QStringList, steps);
        Cmd root;
        // {7} is the root's position, so every reported position starts with 7.
        root.apply_json(parse(tree), {7});
        QStringList taken;
        // out_cmd is called once per expected step, so a row ending in two "end" steps checks that
        // null keeps coming.
        for (int i = 0; i < steps.size(); ++i) {
            const Cmd *next = root.out_cmd();
            taken << (next ? positionText(next->position()) : QStringLiteral("end"));
        }
        QCOMPARE(taken, steps);
    }

    void loadedFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("loopMs");
        QTest::addColumn<int>("loopCount");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("as the interface writes it")
            << QByteArray(R"({"loop_ms": 1000, "loop_count": -1, "is_group": false, "cmd_hex": "31 32 33"})")
            << 1000 << -1 << QByteArray("123");
        // Missing fields give loop_ms 1 and loop_count 0.
        QTest::newRow("defaults") << QByteArray("{}") << 1 << 0 << QByteArray();
        // A loop_ms of zero or below also comes out as 1.
        QTest::newRow("zero interval") << QByteArray(R"({"loop_ms": 0})") << 1 << 0 << QByteArray();
        QTest::newRow("negative interval") << QByteArray(R"({"loop_ms": -50})") << 1 << 0 << QByteArray();
        // Numbers beyond int range are held to its largest and smallest values rather than
        // wrapping.
        QTest::newRow("huge numbers held to int")
            << QByteArray(R"({"loop_ms": 1e12, "loop_count": -1e12})") << std::numeric_limits<int>::max()
            << std::numeric_limits<int>::min() << QByteArray();
        // Only the hex digits 1 and 2 count, which gives the single byte 0x12.
        QTest::newRow("hex with stray text")
            << QByteArray(R"({"cmd_hex": "zz1g 2"})") << 1 << 0 << QByteArray("\x12");
        // data() is the command bytes, then the checksum over them alone, then the tail: the CRC
        // E4 09 sits before 0D 0A.
        QTest::newRow("checksum before the tail")
            << QByteArray(
                   R"({"cmd_hex": "01 03 00 0A 00 02", "checksum": "crc16-modbus", "tail_hex": "0D 0A"})")
            << 1 << 0 << QByteArray::fromHex("01 03 00 0A 00 02 E4 09 0D 0A");
        QTest::newRow("checksum big endian")
            << QByteArray(
                   R"({"cmd_hex": "01 03 00 0A 00 02", "checksum": "crc16-modbus", "checksum_be": true})")
            << 1 << 0 << QByteArray::fromHex("01 03 00 0A 00 02 09 E4");
        QTest::newRow("unknown checksum sends plain")
            << QByteArray(R"({"cmd_hex": "41", "checksum": "crc99"})") << 1 << 0 << QByteArray("A");
        // A group's data stays empty even with crc32 named, though an appended checksum would add
        // four bytes.
        QTest::newRow("empty group gets no checksum")
            << QByteArray(R"({"is_group": true, "cmd_hex": "", "checksum": "crc32"})") << 1 << 0
            << QByteArray();
    }

    void loadedFields()
    {
        QFETCH(QByteArray, json);
        Cmd cmd;
        cmd.apply_json(parse(json), {});
        QTEST(cmd.loop_ms(), "loopMs");
        QTEST(cmd.loop_count(), "loopCount");
        QTEST(cmd.data(), "data");
    }

    void lookups_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("found");
        // Relative paths index children from this node, while absolute paths must begin with the
        // node's own position {2, 0}.
        QTest::newRow("relative empty is the node") << QList<int>{} << false << "2.0";
        QTest::newRow("relative child") << QList<int>{1} << false << "2.0.1";
        QTest::newRow("relative grandchild") << QList<int>{0, 0} << false << "2.0.0.0";
        QTest::newRow("relative past the last child") << QList<int>{2} << false << "null";
        QTest::newRow("relative negative") << QList<int>{-1} << false << "null";
        QTest::newRow("relative below a leaf") << QList<int>{1, 0} << false << "null";
        QTest::newRow("absolute child") << QList<int>{2, 0, 1} << true << "2.0.1";
        QTest::newRow("absolute itself") << QList<int>{2, 0} << true << "2.0";
        QTest::newRow("absolute other branch") << QList<int>{3, 0, 1} << true << "null";
        // An absolute path shorter than the node's own position finds nothing, not an ancestor.
        QTest::newRow("absolute shorter than the node") << QList<int>{2} << true << "null";
    }

    void lookups()
    {
        QFETCH(QList<int>, path);
        QFETCH(bool, absolute);
        Cmd root;
        // The node at {2, 0} has two children: child 0 is a group holding one leaf, and child 1 is
        // a leaf.
        root.apply_json(parse(R"({"is_group": true, "subCmds": [
                                   {"is_group": true, "subCmds": [{}]}, {}]})"),
                        {2, 0});
        const Cmd *found = absolute ? root.getCmdAtPosition(path) : root.getCmdAtRelativePosition(path);
        QTEST(found ? positionText(found->position()) : QStringLiteral("null"), "found");
    }

    void resetAndClean()
    {
        Cmd root;
        root.apply_json(parse(R"({"is_group": true, "loop_count": 3, "loop_ms": 20,
                                   "subCmds": [{"loop_count": 2}]})"),
                        {});
        // The child has loop_count 2, so both calls return it, leaving its counter at 2 and the
        // group still current.
        root.out_cmd();
        root.out_cmd();
        QCOMPARE(root.children().first()->loop_current_count(), 2);
        QVERIFY(root.is_current());

        // reset(true) clears the current mark and rewinds the counters down the tree, the child's
        // included.
        root.reset(true);
        QVERIFY(!root.is_current());
        QCOMPARE(root.loop_current_index(), 0);
        QCOMPARE(root.children().first()->loop_current_count(), 0);

        QPointer<Cmd> child = root.children().first();
        // clean() deletes the children, which the QPointer shows by going null. It turns the node
        // into a leaf with loop_ms 1000, while loop_count keeps its 3.
        root.clean();
        QVERIFY(child.isNull());
        QVERIFY(root.children().isEmpty());
        QVERIFY(!root.is_group());
        QCOMPARE(root.loop_ms(), 1000);
        QCOMPARE(root.loop_count(), 3);
        QCOMPARE(root.loop_current_count(), 0);
    }

    void absurdNestingIsCut()
    {
        QJsonObject tree = parse(R"({"loop_count": 1, "cmd_hex": "55"})");
        // Each pass wraps the tree in one more group, giving 3000 levels above the leaf.
        for (int i = 0; i < 3000; ++i)
            tree = QJsonObject{{"is_group", true}, {"loop_count", 1}, {"subCmds", QJsonArray{tree}}};
        Cmd root;
        root.apply_json(tree, {});
        // Counts the groups met when following first children down to a childless node.
        int depth = 0;
        for (const Cmd *node = &root; !node->children().isEmpty(); node = node->children().first())
            ++depth;
        // Loading stops at kMaxDepth levels instead of following all 3000.
        QCOMPARE(depth, Cmd::kMaxDepth);
        // The deepest group loaded is childless, so the walk only meets pauses.
        QCOMPARE(root.out_cmd()->position().size(), Cmd::kMaxDepth);
    }
};

QTEST_GUILESS_MAIN(tst_Cmd)
#include "tst_cmd.moc"
