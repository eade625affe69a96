// The program-wide invoice object and line list.
#include "invoices/clsRechnung.h"

#include <memory>

namespace kv {

clsRechnung& RechnungGlobal()
{
    std::shared_ptr<RechnungsEinstellungen>& global = Prog().RechnungGlobal;
    if (auto r = std::dynamic_pointer_cast<clsRechnung>(global))
        return *r;
    // The settings loader made a plain settings record (common/ cannot make
    // the invoice object): it becomes the invoice object with its values.
    auto r = global ? std::make_shared<clsRechnung>(*global) : std::make_shared<clsRechnung>();
    global = r;
    return *r;
}

std::vector<RechnungsPosition>& RechnungsPositionen()
{
    static std::vector<RechnungsPosition> liste;
    return liste;
}

} // namespace kv
