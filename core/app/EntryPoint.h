#pragma once

#include "platform/widgets/Screen.h"

#include <QString>

#include <functional>

// The arguments of an entry point whose screen needs none.
struct NoArguments
{
};

namespace EntryPoints {

// The one log line of a way into a screen that no registration has filled.
void logMissing(const QString &name);

} // namespace EntryPoints

// A typed way into a screen of another area, or of one registered later: the consumer
// declares it (one small header per consumer), an area's registration function fills it.
// An entry nobody filled opens nothing and says so once in the log.
template <typename Args = NoArguments>
class EntryPoint
{
public:
    using Factory = std::function<Screen *(const Args &args)>;

    explicit EntryPoint(QString name)
        : m_name(std::move(name))
    {
    }

    QString name() const { return m_name; }
    // A later call replaces the screen; an empty factory empties the entry again.
    void set(Factory factory) { m_factory = std::move(factory); }
    bool isSet() const { return bool(m_factory); }

    // A new screen for `args`, or null when no screen is registered (logged).
    Screen *make(const Args &args = {}) const
    {
        if (!m_factory) {
            EntryPoints::logMissing(m_name);
            return nullptr;
        }
        return m_factory(args);
    }

    // Pushes a new screen onto `from`'s navigation stack; false when nothing opened.
    bool open(Screen *from, const Args &args = {}) const { return from && from->pushOrDiscard(make(args)); }

private:
    QString m_name;
    Factory m_factory;
};
