#include "tools/data/SaveStage.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace Tarvo::Tool {

void SaveStage::Save() {
    // An entry whose object is gone is passed over.
    for (auto& o : enableObject)
        if (o) o->SetActive(true);
    for (auto& o : disableObject)
        if (o) o->SetActive(false);
    for (auto& t : emptyText)
        if (t) t->SetText("");
    for (auto& t : emptyTextMesh)
        if (t) t->SetText("");
    for (auto& i : transparentImg)
        if (i) i->SetAlpha(0);
    for (auto& s : transparentSprite)
        if (s) s->SetAlpha(0);
}

} // namespace Tarvo::Tool
