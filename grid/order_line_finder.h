#pragma once
// The find bar over the order grid: a line matches when any of its cells or its second line holds the
// term, letter case aside. The bar steps the grid's cursor to each line found.
#include "grid/order_row_data_set.h"
#include "gridcontrol/find/find_interface.h"

class TDataGrid;

namespace grid {

class OrderLineFinder : public gridcontrol::TFFindInterface {
    Q_OBJECT

  public:
    explicit OrderLineFinder(TDataGrid& grid, QWidget* parent = nullptr);

    bool RecordMatches() override;
    OrderRowDataSet& Rows() { return rows_; }

  private:
    OrderRowDataSet rows_;
};

}  // namespace grid
