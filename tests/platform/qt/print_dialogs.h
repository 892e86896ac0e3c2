// Answering the print and page setup dialogs as a user does, through their own fields and
// buttons, while the layer's modal runner shows them.
#pragma once

#include "tests/platform/qt/print_to_file.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRadioButton>

namespace zelk::test {

// In the page setup dialog: the paper by its name, the orientation and the margins in
// millimetres, then OK.
inline void setUpPage(const QString& paper, bool landscape, QMarginsF mm) {
    auto* d = qobject_cast<QPageSetupDialog*>(commonDialog());
    ASSERT_NE(d, nullptr) << "no page setup dialog is open";
    auto* units = d->findChild<QComboBox*>(QStringLiteral("unitCombo"));
    auto* sizes = d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* turn = d->findChild<QRadioButton*>(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    ASSERT_TRUE(units && sizes && turn);
    units->setCurrentIndex(units->findData(QVariant::fromValue(QPageLayout::Millimeter)));
    ASSERT_GE(sizes->findText(paper), 0) << paper.toStdString();
    sizes->setCurrentIndex(sizes->findText(paper));
    turn->click();
    const std::pair<const char*, double> margins[] = {
        {"leftMargin", mm.left()}, {"topMargin", mm.top()}, {"rightMargin", mm.right()}, {"bottomMargin", mm.bottom()}};
    for (auto [name, value] : margins) {
        auto* box = d->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setValue(value);
    }
    pressOk();
}

}  // namespace zelk::test
