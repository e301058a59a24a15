#pragma once

#include <QObject>

/// A service whose state the screens show.
class Announcer : public QObject {
    Q_OBJECT

signals:
    void changed();
    /// Entries of its list have come, gone or moved.
    void listChanged();

protected:
    /// Stores the value and announces it, when it is new.
    template <class T>
    bool update(T& field, std::type_identity_t<T> value)
    {
        if (field == value)
            return false;
        field = std::move(value);
        emit changed();
        return true;
    }
};
