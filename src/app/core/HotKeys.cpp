/*
 * Turns a hot key text into modifier bits and a key code, and that pair into a Qt key sequence.
 * parseHotKey upper-cases the text, sets a bit for each modifier word found anywhere in it, strips
 * those words and every "+", then matches what remains; toKeySequence maps the code back to a Qt
 * key and adds the modifiers. A text that matches nothing, such as "< NO >", keeps key 0 and gives
 * an empty sequence.
 */
#include "app/core/HotKeys.h"

#include <array>

namespace vocitor::app {

HotKey parseHotKey(const QString& text)
{
    HotKey hk;
    QString rest = text.toUpper();
    if (rest.contains(QLatin1String("ALT"))) hk.modifiers |= 1;
    if (rest.contains(QLatin1String("CTRL"))) hk.modifiers |= 2;
    if (rest.contains(QLatin1String("SHIFT"))) hk.modifiers |= 4;
    // Because every "+" is removed, the plus key can only be written as "PLUS"; "Ctrl+Alt+F5"
    // leaves "F5" with modifiers 3.
    for (const char* word : {"ALT", "CTRL", "SHIFT", "+"})
        rest.remove(QLatin1String(word));
    rest = rest.trimmed();

    // F1..F12 become 111+n, so "F5" gives 116; "F13" fails the range and stays 0, while a lone "F"
    // is a letter and gives 70.
    if (rest.size() >= 2 && rest.size() <= 3 && rest.at(0) == u'F') {
        bool ok = false;
        const int n = rest.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12) hk.key = 111 + n;
    } else if (rest == QLatin1String("SPACE")) {
        hk.key = 32;
    } else if (rest == QLatin1String("BREAK")) {
        hk.key = 19;
    } else if (rest == QLatin1String("PLUS")) {
        hk.key = PlusKey;
    } else if (rest == QLatin1String("LEFT")) {
        hk.key = 37;
    } else if (rest == QLatin1String("UP")) {
        hk.key = 38;
    } else if (rest == QLatin1String("RIGHT")) {
        hk.key = 39;
    } else if (rest == QLatin1String("DOWN")) {
        hk.key = 40;
    } else if (rest.size() == 1) {
        const char16_t c = rest.at(0).unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) hk.key = c;
    }
    return hk;
}

QKeySequence toKeySequence(const HotKey& hotKey)
{
    int key = 0;
    // PlusKey returns Ctrl with the plus key at once, ignoring the stored modifier bits.
    if (hotKey.key >= 112 && hotKey.key <= 123)
        key = Qt::Key_F1 + (hotKey.key - 112);
    else if (hotKey.key == 32)
        key = Qt::Key_Space;
    else if (hotKey.key == 19)
        key = Qt::Key_Pause;
    else if (hotKey.key >= 37 && hotKey.key <= 40)
        key = std::array{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}[hotKey.key - 37];
    else if (hotKey.key == PlusKey)
        return QKeySequence(Qt::CTRL | Qt::Key_Plus);
    else if ((hotKey.key >= 'A' && hotKey.key <= 'Z') || (hotKey.key >= '0' && hotKey.key <= '9'))
        key = hotKey.key;
    if (!key) return {};
    int modifiers = 0;
    if (hotKey.modifiers & 1) modifiers |= Qt::ALT;
    if (hotKey.modifiers & 2) modifiers |= Qt::CTRL;
    if (hotKey.modifiers & 4) modifiers |= Qt::SHIFT;
    return QKeySequence(modifiers | key);
}

} // namespace vocitor::app
