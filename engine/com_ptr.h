#pragma once
// The one owner of a COM object the engine keeps (a Direct3D device, a vertex
// buffer or declaration, a texture): what it holds is released when it is
// given another object, reset or destroyed. It moves but does not copy, so
// every object kept has exactly one owner, and it is one pointer wide, so a
// record that holds one keeps its layout.
template <class T>
class com_ptr {
 public:
  com_ptr() = default;
  // Takes over the reference the caller holds.
  explicit com_ptr(T* adopted) : p_(adopted) {}
  com_ptr(com_ptr&& other) noexcept : p_(other.detach()) {}
  com_ptr& operator=(com_ptr&& other) noexcept {
    if (this != &other) reset(other.detach());
    return *this;
  }
  com_ptr(const com_ptr&) = delete;
  com_ptr& operator=(const com_ptr&) = delete;
  ~com_ptr() { reset(); }

  // Releases what is held and takes over `adopted` (null: holds nothing).
  void reset(T* adopted = nullptr) {
    T* old = p_;
    p_ = adopted;
    if (old) old->Release();
  }
  // Where a creating call puts the new object (CreateVertexBuffer(...,
  // buffer.put(), ...)): what was held is released first.
  T** put() {
    reset();
    return &p_;
  }
  // Hands the reference to the caller; nothing is held after.
  T* detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

  T* get() const { return p_; }
  operator T*() const { return p_; }
  T* operator->() const { return p_; }

 private:
  T* p_ = nullptr;
};
