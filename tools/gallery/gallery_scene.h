#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace gallery {

// Builds the whole gallery on a canvas of its own and answers the canvas object.
engine::GameObject* BuildGallery();

}  // namespace gallery
