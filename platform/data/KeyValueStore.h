#pragma once
// The player's stored values: bool and int by key, with a default for absent keys.
//
// SQLite in WAL mode with prepared statements. Sets are kept in memory and written by
// flush() in one transaction, so a crash or kill leaves either the previous or the new
// state, never half of it. A file that is not a readable store is moved aside (renamed to
// "<file>.corrupt-<n>", kept) and a fresh store is started, with a log line.
// Without open() the store works in memory only (nothing is kept).
#include <memory>
#include <string>

namespace platform {

class KeyValueStore final {
public:
    static KeyValueStore& getInstance();
    // Opens (or creates) the store file; the directory is created when missing.
    // Flushes and closes a store already open. Returns false when no file could be used;
    // the store then works in memory.
    bool open(const std::string& path);
    void close();  // flushes first
    bool isOpen() const;
    const std::string& getPath() const;
    // The default location: $XDG_DATA_HOME/starfall/profile.sqlite
    // (~/.local/share/starfall/profile.sqlite when XDG_DATA_HOME is unset).
    static std::string defaultPath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Writes every change since the last flush in one durable transaction.
    bool flush();

private:
    KeyValueStore();
    ~KeyValueStore();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
