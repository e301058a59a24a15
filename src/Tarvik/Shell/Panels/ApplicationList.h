#pragma once

#include "Tarvik/Shell/Panels/SidePanel.h"

/// The kinds of inspection. Choosing one goes to the technique that was last used for it.
class ApplicationList : public SidePanel {
    Q_OBJECT

public:
    explicit ApplicationList(QWidget* parent);

    void refresh() override;

private:
    void initializeApplications();
    void choose(const QString& application);

    QStringList applications;
    QString waiting; ///< The one being opened.
};
