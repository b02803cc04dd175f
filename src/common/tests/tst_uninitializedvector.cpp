/*
 * Checks UninitializedVector and the large-page allocator behind it. Contents written before a
 * resize must survive growing and shrinking across kLargeBufferBytes, and copies must compare
 * equal. Buffers at or above that size must start on a multiple of it. Memory from
 * allocateLargeBuffer must read as zeros, and freeLargeBuffer is given the same byte count.
 */
#include <QTest>

#include "common/UninitializedVector.h"

#include <cstdint>

using namespace vocitor::common;

class UninitializedVectorTest : public QObject
{
    Q_OBJECT
private slots:
    // Buffers of 2 MB and more are mapped in large pages: they start on a large page, and what was
    // written stays when a buffer grows past the bound, shrinks below it or is copied.
    void growingAndShrinking_data()
    {
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("second");
        QTest::newRow("small to large") << qsizetype(1000) << qsizetype(3'000'000);
        // (1 << 20) two-byte units make 2^21 bytes, so this row moves from one unit below the
        // bound to exactly on it.
        QTest::newRow("just below to just at the bound") << qsizetype((1 << 20) - 1) << qsizetype(1 << 20);
        QTest::newRow("large to larger") << qsizetype(1'500'000) << qsizetype(7'654'321);
        QTest::newRow("large to small") << qsizetype(2'000'001) << qsizetype(77);
    }
    void growingAndShrinking()
    {
        QFETCH(qsizetype, first);
        QFETCH(qsizetype, second);
        // Multiplying by 7919 gives neighbouring units different values, so a shifted or partly
        // lost copy is caught.
        const auto unit = [](qsizetype i) { return char16_t((i * 7919) & 0xFFFF); };
        UninitializedVector<char16_t> v;
        v.resize(size_t(first));
        for (qsizetype i = 0; i < first; ++i)
            v[size_t(i)] = unit(i);
        v.resize(size_t(second));
        v.shrink_to_fit();
        for (qsizetype i = std::min(first, second) - 1; i >= 0; --i) {
            if (v[size_t(i)] != unit(i)) QFAIL(qPrintable(QStringLiteral("unit %1 changed").arg(i)));
        }
        for (qsizetype i = first; i < second; ++i)
            v[size_t(i)] = unit(i);
        const UninitializedVector<char16_t> copy = v;
        QVERIFY(copy == v);
        // Alignment is only required once the capacity in bytes reaches the bound.
        if (v.capacity() * sizeof(char16_t) >= kLargeBufferBytes)
            QCOMPARE(reinterpret_cast<std::uintptr_t>(v.data()) % kLargeBufferBytes, std::uintptr_t(0));
    }

    void largeBuffersReadAsZeros_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::newRow("the bound") << qsizetype(kLargeBufferBytes);
        QTest::newRow("one byte more") << qsizetype(kLargeBufferBytes + 1);
        QTest::newRow("odd size") << qsizetype(5 * kLargeBufferBytes - 3);
    }
    void largeBuffersReadAsZeros()
    {
        QFETCH(qsizetype, bytes);
        auto* buffer = static_cast<unsigned char*>(allocateLargeBuffer(size_t(bytes)));
        QCOMPARE(reinterpret_cast<std::uintptr_t>(buffer) % kLargeBufferBytes, std::uintptr_t(0));
        bool zeros = true;
        for (qsizetype i = 0; i < bytes; ++i) {
            zeros = zeros && buffer[i] == 0;
            buffer[i] = 0xA5;
        }
        // The buffer is freed before QVERIFY, which would return early on failure and skip the
        // free.
        freeLargeBuffer(buffer, size_t(bytes));
        QVERIFY(zeros);
    }
};

QTEST_APPLESS_MAIN(UninitializedVectorTest)
#include "tst_uninitializedvector.moc"
