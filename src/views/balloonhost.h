#pragma once

// What the document needs of the window that owns the balloon: the balloon is
// hidden while a file command shows its dialogs and brought back afterwards.
class BalloonHost {
public:
    virtual ~BalloonHost() = default;
    // Hides the balloon window.
    virtual void HideBalloon() = 0;
    // The balloon commit step: shows the balloon, takes the text of its edit box
    // as its edit text, closes the edit box and lays the balloon out again.
    virtual void CommitBalloon() = 0;
};

// Hides the balloon for the life of the guard and runs the commit step at its
// end, whatever way the command leaves. A null host does nothing.
class BalloonHidden {
public:
    explicit BalloonHidden(BalloonHost* host) : m_host(host) {
        if (m_host)
            m_host->HideBalloon();
    }
    ~BalloonHidden() {
        if (m_host)
            m_host->CommitBalloon();
    }
    BalloonHidden(const BalloonHidden&) = delete;
    BalloonHidden& operator=(const BalloonHidden&) = delete;

private:
    BalloonHost* m_host;
};
