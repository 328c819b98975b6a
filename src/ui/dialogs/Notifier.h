#pragma once

// The two roles of a posted answer: a Notifier tells each registered Receiver once, in order of
// registration.

struct Notification;

class Receiver {
public:
    virtual ~Receiver() = default;
    virtual void HandleNotification(const Notification& notification) = 0;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // Registers the receiver unless it is registered already.
    virtual void AddNotifier(Receiver* receiver) = 0;
    virtual void NotifyAll(const Notification& notification) = 0;
    // Does nothing for a receiver that is not registered.
    virtual void RemoveNotifier(Receiver* receiver) = 0;
};
